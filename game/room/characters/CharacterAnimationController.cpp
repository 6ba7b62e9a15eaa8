/*
 * Turns the handler's requests into animator parameters and timed routines. The parameter setters
 * return at once, while the CR routines are awaited by the handler and end when the turn is
 * complete or the measured clip time has passed. isSitting and prePoint remember the current pose
 * and place, and decide whether CRSitDown and CRStandUp do anything, so Init should set them at
 * spawn. currentAnimID carries the last id from SetAnimationByID to CRGetAnimationLength. The head
 * look runs apart from all this, in one tween that a new look replaces.
 */
#include "game/room/characters/CharacterAnimationController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/HeadAimRig.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/room/characters/AnimatorExtensions.h"
#include "game/room/characters/ObjectData.h"
#include "game/room/characters/Point.h"

namespace game {

ENG_REFLECT(CharacterAnimationController, eng::Component) {
  f("rootTransform", &CharacterAnimationController::rootTransform)(
      "isSitting", &CharacterAnimationController::isSitting)("loopTime", &CharacterAnimationController::loopTime)(
      "headLook", &CharacterAnimationController::headLook)("headRig", &CharacterAnimationController::headRig);
}

namespace {

constexpr float kTurnThreshold = 40;   // degrees turned without a turning clip
constexpr float kTurnSpeed = 180;      // degrees per second
constexpr float kSeatMoveDelay = 0.5f; // seconds into the sit-down or stand-up clip
constexpr float kSeatMoveSeconds = 0.9f;
constexpr float kLookBlendSeconds = 0.5f;
constexpr float kIdleLength = 0.15f; // what a state tagged "idle" counts
constexpr float kStartStreamLength = 1;

// Heading of the rotated forward axis: 0 along +z, 90 along +x. atan2 gives -90 for -x, which
// becomes 270.
float Yaw360(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  if (yaw < 0) yaw += 360;
  return yaw;
}

} // namespace

eng::Animator* CharacterAnimationController::characterAnimator() {
  if (!_characterAnimator) _characterAnimator = GetComponentInChildren<eng::Animator>(true);
  return _characterAnimator.Get();
}

ObjectData* CharacterAnimationController::BoneData() {
  if (!_boneData) _boneData = GetComponentInChildren<ObjectData>(true);
  return _boneData.Get();
}

void CharacterAnimationController::SetRunTimeAnimator(const eng::AssetRef<eng::AnimatorController>& controller) {
  if (eng::Animator* animator = characterAnimator()) animator->SetController(controller);
}

bool CharacterAnimationController::HasParameter(const std::string& id) {
  return AnimatorExtensions::HasParameter(characterAnimator(), id);
}

// The id is remembered because CRGetAnimationLength later chooses the layer and the special
// lengths by it.
void CharacterAnimationController::SetAnimationByID(const std::string& id) {
  currentAnimID = id;
  if (eng::Animator* animator = characterAnimator()) animator->SetTrigger(id);
}

void CharacterAnimationController::SetAnimationByID(const std::string& id, bool condition) {
  currentAnimID = id;
  if (eng::Animator* animator = characterAnimator()) animator->SetBool(id, condition);
}

void CharacterAnimationController::SetSpeed(float speed) {
  if (eng::Animator* animator = characterAnimator()) animator->SetFloat("speed", speed);
}

void CharacterAnimationController::Poke() {
  if (eng::Animator* animator = characterAnimator()) animator->SetTrigger("poke");
}

// Puts the character straight into the point's pose, with no transition clip or tween. Sub-layer 1
// goes with sitting and 2 with standing, the same values CRChangeSeat sets when its clip is over.
void CharacterAnimationController::Init(Point& targetPoint) {
  prePoint = &targetPoint;
  isSitting = !targetPoint.OnStand();
  eng::Animator* animator = characterAnimator();
  if (animator) animator->SetBool("isSitting", isSitting);
  if (eng::SceneObject* root = rootTransform.Get())
    root->transform().SetPosition(targetPoint.RootTransfrom().position());
  if (animator) animator->SetInteger("sublayerIndex", targetPoint.OnStand() ? 2 : 1);
}

// ---- Head look ------------------------------------------------------------------------

namespace {

// Blends from the weight the rig already has, so a look cut off at 0.4 carries on from 0.4 instead
// of jumping.
eng::Tween WeightTo(eng::HeadAimRig* rig, float weight) {
  return eng::Tweens::To(
      eng::Ref<eng::Object>(rig), [rig] { return rig->weight; }, [rig](float w) { rig->weight = w; }, weight,
      kLookBlendSeconds);
}

} // namespace

// targetPos is in the local space of headLook's parent, unlike Look, which copies a bone's world
// position. It is written while the weight blends in, and headLook then stays there.
void CharacterAnimationController::StartLook(const glm::vec3& targetPos) {
  eng::HeadAimRig* rig = headRig.Get();
  if (!rig) return;
  lookTween_.Kill();
  eng::Ref<eng::SceneObject> look = headLook;
  lookTween_ = WeightTo(rig, 1).OnUpdate([look, targetPos] {
    if (look) look->transform().localPosition = targetPos;
  });
}

void CharacterAnimationController::StopLook() {
  eng::HeadAimRig* rig = headRig.Get();
  if (!rig) return;
  // Two tweens writing the same weight would fight, so the running look ends before the blend to 0
  // starts.
  lookTween_.Kill();
  lookTween_ = WeightTo(rig, 0);
}

void CharacterAnimationController::Look(eng::SceneObject* targetBone, float lookTime) {
  eng::HeadAimRig* rig = headRig.Get();
  if (!rig || !targetBone) return;
  lookTween_.Kill();
  eng::Ref<eng::SceneObject> look = headLook, bone = targetBone;
  // With a lookTime of 2 the weight rises from 0 to 0.5 seconds and falls from 2 to 2.5. The
  // bone's position is copied on each update, so the head follows a moving bone until the sequence
  // ends.
  lookTween_ = eng::Tweens::NewSequence()
                   .Append(WeightTo(rig, 1))
                   .Insert(std::max(lookTime, 0.0f), WeightTo(rig, 0))
                   .SetTarget(eng::Ref<eng::Object>(rig))
                   .OnUpdate([look, bone] {
                     if (look && bone) look->transform().SetPosition(bone->transform().position());
                   });
}

// ---- Routines --------------------------------------------------------------------------

eng::RoutineHandle CharacterAnimationController::Turn(Point& targetPoint) { return StartRoutine(CRTurn(&targetPoint)); }
eng::RoutineHandle CharacterAnimationController::SitDown(Point& targetPoint) {
  return StartRoutine(CRSitDown(&targetPoint));
}
eng::RoutineHandle CharacterAnimationController::StandUp(Point& targetPoint) {
  return StartRoutine(CRStandUp(&targetPoint));
}
eng::RoutineHandle CharacterAnimationController::GetAnimationLength() { return StartRoutine(CRGetAnimationLength()); }

std::string CharacterAnimationController::TurnTrigger(float characterYaw, float pointYaw) {
  // The double fmod brings any finite yaw, negative ones included, into one turn: -90 becomes 270.
  // From 350 to 60 the clockwise way is 360 - 350 + 60 = 70 and the other 290, which gives
  // "turnRight"; from 30 to 300 they are 270 and 90, which gives "turnLeft".
  const float a = std::fmod(std::fmod(characterYaw, 360.0f) + 360.0f, 360.0f);
  const float b = std::fmod(std::fmod(pointYaw, 360.0f) + 360.0f, 360.0f);
  const float clockwise = a <= b ? b - a : 360 - a + b;
  const float anticlockwise = a <= b ? a + 360 - b : a - b;
  if (std::min(clockwise, anticlockwise) <= kTurnThreshold) return "";
  return clockwise <= anticlockwise ? "turnRight" : "turnLeft";
}

// The trigger just picks the clip; the loop below rotates the body itself, also for small angles
// that get no turning clip.
eng::Routine CharacterAnimationController::CRTurn(eng::Ref<Point> targetPoint) {
  if (!targetPoint) co_return;
  const glm::quat wanted = targetPoint->transform().rotation();
  const std::string trigger = TurnTrigger(Yaw360(transform().rotation()), Yaw360(wanted));
  if (eng::Animator* animator = characterAnimator()) animator->SetTrigger(trigger);
  while (true) {
    // The dot product is capped at 1 because rounding can push it slightly above, where acos
    // returns NaN and the loop would never finish.
    const glm::quat current = transform().rotation();
    // The angle between the two headings, whichever sign the quaternions carry.
    const float angle = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(current, wanted)))));
    const float step = kTurnSpeed * eng::Time::deltaTime();
    // The last step snaps to the exact heading instead of overshooting. Before that, 90 degrees
    // left at 0.02 seconds a frame gives a step of 3.6 and a slerp fraction of 0.04.
    if (angle <= step || angle < 0.01f) {
      transform().SetRotation(wanted);
      break;
    }
    transform().SetRotation(glm::slerp(current, wanted, step / angle));
    co_await eng::NextFrame();
  }
}

// Sitting down and standing up share their steps: the transition clip, the
// body root moving to (or back from) the seat, then the pose sub-layer.
eng::Routine CharacterAnimationController::CRChangeSeat(eng::Ref<Point> targetPoint, bool sit) {
  // Pose and point are recorded before the first wait, so a sequence stopped halfway already
  // counts as being in the new pose.
  isSitting = sit;
  prePoint = targetPoint;
  eng::Animator* animator = characterAnimator();
  if (animator) {
    animator->SetTrigger("transation");
    animator->SetBool("isSitting", sit);
  }
  // The seat is a world position, while standing returns the root to the character's own origin,
  // hence the local move to 0. The move is not awaited: it ends 1.4 seconds after it starts,
  // whatever the clip length is.
  if (eng::SceneObject* root = rootTransform.Get()) {
    eng::Tween move = sit
        ? eng::Tweens::Move(root->transform(), targetPoint->RootTransfrom().position(), kSeatMoveSeconds)
        : eng::Tweens::LocalMove(root->transform(), glm::vec3(0), kSeatMoveSeconds);
    move.SetDelay(kSeatMoveDelay).SetTarget(eng::Ref<eng::Object>(root));
  }
  co_await CRGetAnimationLength();
  // Set after the clip's time has passed, so the pose sub-layer does not change during the
  // transition.
  if (animator) animator->SetInteger("sublayerIndex", sit ? 1 : 2);
}

eng::Routine CharacterAnimationController::CRSitDown(eng::Ref<Point> targetPoint) {
  // Does nothing for a standing point or a character already seated, so the handler can call it
  // after every walk.
  if (!targetPoint || targetPoint->OnStand() || isSitting) co_return;
  co_await CRChangeSeat(targetPoint, true);
}

eng::Routine CharacterAnimationController::CRStandUp(eng::Ref<Point> targetPoint) {
  // A character asked to animate at the seat it already occupies stays seated; it rises when the
  // target is a different point.
  if (!isSitting || !targetPoint || targetPoint.Get() == prePoint.Get()) co_return;
  co_await CRChangeSeat(targetPoint, false);
}

eng::Routine CharacterAnimationController::CRGetAnimationLength() {
  int layer = 0;
  co_await eng::EndOfFrame();
  if (currentAnimID.find("mask") != std::string::npos) layer = 1;
  eng::Animator* animator = characterAnimator();
  if (!animator) co_return;
  const eng::AnimatorStateInfo current = animator->GetCurrentStateInfo(layer);
  const eng::AnimatorStateInfo next = animator->GetNextStateInfo(layer);
  // A transition of zero duration does not count as blending, so the current state is measured
  // then.
  const bool blending = animator->IsInTransition(layer) && animator->GetAnimatorTransitionInfo(layer).duration > 0;
  const eng::AnimatorStateInfo& chosen = blending ? next : current;
  float length = chosen.length;
  // Later tests override earlier ones: "startstream" in a state tagged "idle" counts 0.15 seconds,
  // not 1.
  if (currentAnimID == "startstream") length = kStartStreamLength;
  if (chosen.tag == "idle") length = kIdleLength;
  if (chosen.tag == "loop") length = loopTime;
  // If the next state is endless and the current one lasts 2 seconds, the wait is 2; if both are
  // endless, the next line makes it 0.
  if (std::isinf(length)) length = current.length;
  if (!std::isfinite(length)) length = 0; // a state that never ends must not hold the story forever
  const std::string& name = object().name;
  eng::Log::Info("Total AnimLength " + name + eng::fmtnum::Plain(length));
  eng::Log::Info("Current AnimLength " + name + eng::fmtnum::Plain(current.length));
  eng::Log::Info("Next AnimLength " + name + eng::fmtnum::Plain(next.length));
  co_await eng::WaitSeconds(length);
}

} // namespace game
