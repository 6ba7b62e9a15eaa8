#pragma once
// A short-lived word or face that pops in, wobbles, drifts up while fading
// (or straightens and shrinks away) and goes back to the object pool.
//
// The whole animation is one real-time sequence tagged with `content`:
// pop to `scale` in 0.25 s (out-back) while tilting to the wobble angle
// (its sign picked at random each time) from 0.1 s on; then `rotationRepeat`
// swings of `duration` each; with `hasFadeOnDisappear` the content drifts
// to `disappearPosition` and fades out over the first 0.5 s of the swings,
// without it the content straightens and shrinks after them. Then the
// panel disappears and returns to the pool. Every spawn and return puts the
// defaults back, so callers configure a feedback after creating it.
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/ui/BasePanel.h"
#include "game/ui/IFeedback.h"

namespace game {

class BaseFeedback : public BasePanel, public IFeedback, public eng::IPoolable {
public:
  ENG_TYPE(BaseFeedback)

  eng::Ref<eng::RectTransform> content; ///< The part that scales, turns and moves.
  float duration = 0.25f;               ///< Seconds of one swing. [> 0]
  float scale = 1;                      ///< Scale the content pops to. [> 0]
  float rotationAngle = 30;             ///< Swing angle, degrees; sign random per appearance.
  int rotationRepeat = 5;               ///< Number of swings. [>= 1]
  glm::vec2 appearPosition{0, 0};       ///< Anchored position of the panel, reference pixels.
  glm::vec2 disappearPosition{0, 50};   ///< Where the content drifts, reference pixels.
  bool hasFadeOnDisappear = true;

  float Duration() const { return duration; }
  void SetDuration(float v) { duration = v; }
  float Scale() const { return scale; }
  void SetScale(float v) { scale = v; }
  float RotationAngle() const { return rotationAngle; }
  void SetRotationAngle(float v) { rotationAngle = v; }
  int RotationRepeat() const { return rotationRepeat; }
  void SetRotationRepeat(int v) { rotationRepeat = v; }
  glm::vec2 AppearPosition() const { return appearPosition; }
  void SetAppearPosition(glm::vec2 v) { appearPosition = v; }
  glm::vec2 DisappearPosition() const { return disappearPosition; }
  void SetDisappearPosition(glm::vec2 v) { disappearPosition = v; }
  bool HasFadeOnDisappear() const { return hasFadeOnDisappear; }
  void SetHasFadeOnDisappear(bool v) { hasFadeOnDisappear = v; }

  void OnSpawned() override { OnSpawn(); }
  void OnDespawned() override { OnDespawn(); }
  virtual void OnSpawn();
  virtual void OnDespawn();
  virtual void SetDefaults();

protected:
  void Initialize() override { SetDefaults(); }
  void AppearStarted() override;
  void PostDisappear() override;
  void StopContentTweens();
  eng::Tween TurnContentTo(float degrees, float seconds);
};

} // namespace game
