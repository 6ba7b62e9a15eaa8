/*
 * Takes a character from its spawn through later animation requests, using one component that
 * picks and walks to points and another that drives the animator. SetAnimationById chooses the
 * point at once, then starts a routine that walks there, waits for other characters and plays the
 * repeats. Characters meet through the service's wait list: one walking to a wait point joins it,
 * and the others hold their props and clips until its IsReadyForAnimation is true. Both components
 * are looked up on first use and may be missing, in which case their steps are mostly skipped.
 */
#include "game/room/characters/BaseCharacterHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/ObjectData.h"
#include "game/room/characters/Point.h"
#include "game/room/characters/RoomLinks.h"

namespace game {

ENG_REFLECT(BaseCharacterHandler, eng::Component) {
  f("skinnedMeshRenderer", &BaseCharacterHandler::skinnedMeshRenderer)("characterType",
                                                                       &BaseCharacterHandler::characterType);
}

namespace {
constexpr float kSpawnTweenSeconds = 0.4f;
constexpr float kSettleSeconds = 0.3f; // after arriving, before turning to the point
} // namespace

CharacterAiController* BaseCharacterHandler::AiController() {
  if (!_aiController) _aiController = GetComponent<CharacterAiController>();
  return _aiController.Get();
}

CharacterAnimationController* BaseCharacterHandler::AnimationController() {
  if (!_animationController) _animationController = GetComponentInChildren<CharacterAnimationController>(true);
  return _animationController.Get();
}

// The list is passed on by address and the movement controller keeps that address, so it must
// outlive this call. The spawn id is copied into the routine instead.
void BaseCharacterHandler::Spawn(std::vector<Point*>& points, const std::string& spawnID) {
  StartRoutine(CRSpawn(&points, spawnID));
}

// Without a movement controller or a point matching spawnID, the character stays where its
// template put it and still goes on to wait for the game.
eng::Routine BaseCharacterHandler::CRSpawn(std::vector<Point*>* points, std::string spawnID) {
  CharacterAiController* ai = AiController();
  CharacterAnimationController* animation = AnimationController();
  Point* point = nullptr;
  if (ai) {
    ai->SetPoints(*points, spawnID);
    ai->SetCharacterType(characterType);
    point = ai->GetTargetPoint();
  }
  if (point) {
    transform().SetPosition(point->transform().position());
    transform().SetRotation(point->transform().rotation());
    if (animation) animation->Init(*point);
  }
  characterService = Pelno::GetService<CharacterService>();
  if (point && point->TweenSpawn()) {
    // The full scale has to be read before it is zeroed, because it is the value the tween grows
    // back to.
    const glm::vec3 scale = transform().localScale;
    transform().localScale = glm::vec3(0);
    // Kept in a member so that an animation request arriving during the 0.4 seconds can wait for
    // it before walking.
    initTween = eng::Tweens::Scale(transform(), scale, kSpawnTweenSeconds).SetEase(eng::Ease::OutBack);
    roomlinks::PlayRevealParticle(transform(), skinnedMeshRenderer.Get());
  }
  // With no game service the condition stays false, so OnStartGame is not reached.
  const eng::Ref<GameService> game = Pelno::GetService<GameService>();
  eng::WaitUntil playing([game] { return game && game->IsGamePlaying(); });
  co_await playing;
  OnStartGame();
}

void BaseCharacterHandler::SetRunTimeAnimator(const eng::AssetRef<eng::AnimatorController>& controller) {
  if (CharacterAnimationController* animation = AnimationController()) animation->SetRunTimeAnimator(controller);
}

eng::SceneObject* BaseCharacterHandler::GetBoneByID(const std::string& boneID) {
  CharacterAnimationController* animation = AnimationController();
  ObjectData* bones = animation ? animation->BoneData() : nullptr;
  return bones ? bones->GetObjectById(boneID) : nullptr;
}

void BaseCharacterHandler::SetSpeed(float speed) {
  if (CharacterAiController* ai = AiController()) ai->SetSpeed(speed);
}

void BaseCharacterHandler::Look(eng::SceneObject* targetBone, float lookTime) {
  if (CharacterAnimationController* animation = AnimationController()) animation->Look(targetBone, lookTime);
}

void BaseCharacterHandler::ShowHaloEffect(glm::vec2 fingerScreenPosition) {
  if (auto* service = Pelno::GetService<CharacterService>()) service->OnHaloRequested.Raise(fingerScreenPosition);
}

void BaseCharacterHandler::SetFinished(bool finished) {
  CharacterAnimationController* animation = AnimationController();
  if (eng::Animator* animator = animation ? animation->characterAnimator() : nullptr)
    animator->SetBool("isFinish", finished);
}

// Routines live on two components: those awaited inside a request belong to this handler, while
// ones started through Turn or SitDown belong to the animation controller. Stopping one side would
// leave the other running.
void BaseCharacterHandler::StopAllReferenceRoutines() {
  StopAllRoutines();
  if (CharacterAnimationController* animation = AnimationController()) animation->StopAllRoutines();
}

eng::RoutineHandle BaseCharacterHandler::SetAnimationById(std::string id, int repeatCount, float loopTime, bool reset,
                                                          float animPostDelay) {
  CharacterAiController* ai = AiController();
  CharacterAnimationController* animation = AnimationController();
  if (reset) {
    StopAllReferenceRoutines();
    // A walk cut short stops where it is, rather than sliding on unseen.
    if (ai && !ai->IsReachedDestination()) ai->Stop();
    // The routine that normally zeroes the speed on arrival has just been stopped, so the walk
    // clip would otherwise keep playing.
    if (animation) animation->SetSpeed(0);
    // A character stopped on its way to a wait point will not settle there:
    // left on the wait list, it would hold everyone, itself included.
    if (characterService) characterService->RemoveWaitCharacter(this);
  }
  if (ai) {
    // The order matters: CheckPoints compares against id, and CheckAvaiblePoints appends, so the
    // old candidates must be cleared first. When no free point serves the id, the target becomes
    // null and the animation plays where the character stands.
    ai->id = id;
    ai->ClearAvaiblePoints();
    ai->CheckAvaiblePoints();
    ai->CheckPoints();
  }
  if (animation) animation->SetLoopTime(loopTime);
  return StartRoutine(CRSetAnimationById(std::move(id), repeatCount, animPostDelay));
}

eng::Routine BaseCharacterHandler::CRSetAnimationById(std::string id, int repeatCount, float animPostDelay) {
  CharacterAnimationController* animation = AnimationController();
  // An id the animator lacks still gets its walk, props and interactable; just the trigger and the
  // clip wait are left out.
  const bool hasParameter = animation && animation->HasParameter(id);
  if (initTween.IsActive()) co_await initTween;
  initTween = {};
  if (AiController() && AiController()->GetTargetPoint()) co_await CRMoveAppropriatePoint();

  if (!characterService) characterService = Pelno::GetService<CharacterService>();
  if (characterService) {
    // A copy, because characters take themselves off the service's list while this routine is
    // suspended. Those that join later are not waited for.
    const std::vector<eng::Ref<BaseCharacterHandler>> others = characterService->WaitCharacters();
    for (const eng::Ref<BaseCharacterHandler>& other : others) {
      // An empty reference counts as settled, so a character that has gone cannot block the rest.
      // This character may be in the list too, but its own walk has already set its flag.
      eng::WaitUntil settled([other] { return !other || other->IsReadyForAnimation; });
      co_await settled;
    }
  }

  // With repeatCount 2 the props appear and vanish twice and "isFinish" goes false, true, false,
  // true. Zero or less skips the loop and leaves "isFinish" untouched.
  while (repeatCount > 0) {
    SetFinished(false);
    roomlinks::AddObjectsByKey(id);
    co_await eng::WaitSeconds(roomlinks::ObjectTweenDuration(id));
    roomlinks::Interact(id);
    if (hasParameter) {
      animation->SetAnimationByID(id);
      co_await animation->CRGetAnimationLength();
    }
    roomlinks::RemoveObjectsByKey(id);
    co_await eng::WaitSeconds(roomlinks::ObjectTweenDuration(id));
    co_await eng::WaitSeconds(animPostDelay);
    SetFinished(true);
    --repeatCount;
  }
  if (characterService) characterService->RemoveWaitCharacter(this);
  co_await eng::NextFrame();
}

eng::Routine BaseCharacterHandler::CRMoveAppropriatePoint() {
  // Lowered before joining the wait list, so that anyone who finds this character there waits for
  // it to settle.
  IsReadyForAnimation = false;
  CharacterAiController* ai = AiController();
  CharacterAnimationController* animation = AnimationController();
  const eng::Ref<Point> target = ai->GetTargetPoint();
  if (target->Wait() && characterService) characterService->AddWaitCharacter(this);
  // The distance must be tested before GoDestinationPoint, which makes the target the previous
  // point and so brings the distance to 0. A walk of exactly 1.2 units does not switch the camera.
  if (ai->HasEnoughDistance() && !target->IgnoreFollowerCamera()) SetFollowerCamera();
  if (!ai->SamePosition()) {
    // Standing up has to finish before the agent gets its destination, or the body would slide
    // away still seated.
    if (animation) co_await animation->CRStandUp(target);
    ai->GoDestinationPoint();
    co_await CRWaitToReachTargetPoint();
  }
  SetPointCamera();
  // The point is tested again because the walk spans many frames. Turning and sitting also run
  // when no walk was needed.
  if (animation && target) {
    co_await animation->CRTurn(target);
    co_await animation->CRSitDown(target);
  }
  IsReadyForAnimation = true;
}

eng::Routine BaseCharacterHandler::CRWaitToReachTargetPoint() {
  CharacterAiController* ai = AiController();
  CharacterAnimationController* animation = AnimationController();
  while (!ai->IsReachedDestination()) {
    if (animation) animation->SetSpeed(ai->GetSpeed());
    co_await eng::NextFrame();
  }
  if (animation) animation->SetSpeed(0);
  co_await eng::WaitSeconds(kSettleSeconds);
}

// Frees the target point, so that other characters can choose it once this one is out of the room.
void BaseCharacterHandler::OnDisable() {
  if (CharacterAiController* ai = AiController(); ai && ai->GetTargetPoint()) ai->GetTargetPoint()->IsAvailable = true;
}

} // namespace game
