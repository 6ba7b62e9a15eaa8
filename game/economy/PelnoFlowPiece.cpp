/*
 * Flies one piece by routine or by tweens, then reports its value and returns it to the pool. The
 * distorted flight runs two routines over the same settings: one steps the position each frame and
 * reads the bend, the other lowers that bend as time passes. The two-step flight chains tweens
 * through completion callbacks instead. Both end in Reach. Init has to come before the movement
 * call, which works from what it stored.
 */
#include "game/economy/PelnoFlowPiece.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tweens.h"

namespace game {

ENG_REFLECT(PelnoFlowPiece, eng::Component) {}

namespace {
// A radius is needed because steps shrink with the distance: at speed 1500 and no bend, each frame
// inside 100 units leaves 75 percent of the way (100, 75, 56.25), which never gets to zero.
constexpr float kArrivalDistanceSquared = 9; // 3 canvas units
constexpr float kFlightStep = 1.0f / 60.0f;  // seconds per frame of flight, whatever the frame took
constexpr float kSlowDownDistance = 100;     // canvas units

glm::vec2 NormalizedOrZero(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 0 ? v / length : glm::vec2(0);
}

void SoftHaptic() {
  if (auto* haptics = eng::Engine::Current().FindModule<eng::Haptics>()) haptics->Play(eng::HapticType::SoftImpact);
}
} // namespace

glm::vec2 PelnoFlowPiece::LocalXY() const { return {transform().localPosition.x, transform().localPosition.y}; }

void PelnoFlowPiece::Init(glm::vec2 target, double value, const DistortedMovementSettings& settings) {
  moveTarget = target;
  pelnoValue = value;
  distortedMovementSettings = settings;
}

void PelnoFlowPiece::Init(glm::vec2 target, double value, const TwoStepMovementSettings& settings) {
  moveTarget = target;
  pelnoValue = value;
  twoStepMovementSettings = settings;
}

void PelnoFlowPiece::DistortedMovement() { StartRoutine(DistortedFlowRoutine()); }

eng::Routine PelnoFlowPiece::DistortedFlowRoutine() {
  eng::Transform& t = transform();
  t.localScale = glm::vec3(0);
  co_await eng::WaitSeconds(distortedMovementSettings.Delay);
  t.localScale = glm::vec3(0);
  grow_ = eng::Tweens::Scale(t, 1, 0.1f).SetEase(eng::Ease::InSine);
  SoftHaptic();
  // Started after the delay, so a piece released late still gets its full wobble.
  StartRoutine(DistortionDiminishRoutine());
  for (;;) {
    const glm::vec2 d = moveTarget - LocalXY();
    const float squared = glm::dot(d, d);
    if (squared <= kArrivalDistanceSquared) break;
    const DistortedMovementSettings& s = distortedMovementSettings;
    const float distance = std::sqrt(squared);
    // The sum is not normalised again: at magnitude 0.5 its length lies between 0.5 and 1.5, so
    // the bend changes the speed as well as the heading.
    const glm::vec2 direction = d / distance + NormalizedOrZero(s.DistortionDirection) * s.DistortionMagnitude;
    const glm::vec2 step = direction * s.Speed * std::clamp(distance / kSlowDownDistance, 0.0f, 1.0f) * kFlightStep;
    t.localPosition.x += step.x;
    t.localPosition.y += step.y;
    co_await eng::NextFrame();
  }
  SoftHaptic();
  Reach();
}

eng::Routine PelnoFlowPiece::DistortionDiminishRoutine() {
  DistortedMovementSettings& s = distortedMovementSettings;
  // Kept apart because the loop overwrites the member it fades from: a start of 0.5 fading over
  // 0.5 s is down to 0.25 after 0.25 s.
  const float start = s.DistortionMagnitude;
  float timer = 0;
  if (s.DistortionFadeTime <= 0.1f) co_return; // too short to fade: the bend stays
  while (timer < s.DistortionFadeTime) {
    s.DistortionMagnitude = start + (0 - start) * (timer / s.DistortionFadeTime);
    timer += eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
  s.DistortionMagnitude = 0;
}

// The callback is copied before the call because OnDespawned clears the member, which would
// destroy the function while it is still running.
void PelnoFlowPiece::Reach() {
  if (OnPelnoReach) {
    auto reach = OnPelnoReach; // the last piece's callback may reload the scene
    reach(pelnoValue);
  }
  // The callback may already have sent the piece back to the pool, and then there is nothing left
  // to fade.
  if (eng::ObjectPool::Get().IsSpawned(&object())) FadeOut();
}

void PelnoFlowPiece::TwoStepMovement() {
  const TwoStepMovementSettings& s = twoStepMovementSettings;
  eng::Transform& t = transform();
  // The distance is drawn at random for each call, so pieces given the same direction still
  // scatter.
  const glm::vec2 spread =
      LocalXY() + NormalizedOrZero(s.SpreadDirection) * eng::Random::Range(s.SpreadMinSpeed, s.SpreadMaxSpeed);
  eng::Ref<PelnoFlowPiece> self(this);
  eng::Tweens::LocalMove(t, glm::vec3(spread, t.localPosition.z), s.SpreadTime)
      .SetDelay(s.Delay)
      .SetEase(s.SpreadEaseType)
      .OnComplete([self] {
        if (self) self->OnSpreadComplete();
      });
  t.localScale = glm::vec3(0);
  eng::Tweens::Scale(t, 1, s.SpreadTime).SetDelay(s.Delay).SetEase(s.SpreadEaseType);
}

void PelnoFlowPiece::OnSpreadComplete() {
  eng::Ref<PelnoFlowPiece> self(this);
  eng::Tweens::LocalMove(transform(), glm::vec3(moveTarget, 0), twoStepMovementSettings.MoveTime)
      .SetEase(twoStepMovementSettings.MoveEaseType)
      .OnComplete([self] {
        if (self) self->OnMoveComplete();
      });
}

void PelnoFlowPiece::OnMoveComplete() { Reach(); }

void PelnoFlowPiece::FadeOut() {
  // Growing and fading drive the same scale, so the first has to stop before the second starts.
  grow_.Kill();
  eng::Ref<eng::SceneObject> piece(&object());
  fade_ = eng::Tweens::Scale(transform(), 0, 0.2f).SetEase(eng::Ease::OutSine).OnComplete([piece] {
    if (piece) eng::ObjectPool::Get().Despawn(piece.Get());
  });
}

void PelnoFlowPiece::OnDespawned() {
  // Returned early (the game scene reloads): nothing of this flight goes on.
  grow_.Kill();
  fade_.Kill();
  StopAllRoutines();
  transform().localScale = glm::vec3(1);
  // Also lets go of what the callback captured, such as the tally shared by the handler's pieces.
  OnPelnoReach = nullptr;
}

} // namespace game
