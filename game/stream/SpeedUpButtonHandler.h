#pragma once
// The hold-to-speed-up button of a stream. Holding it runs the game at
// double speed (the global time scale tweened to 2 in 0.3 s of real time),
// dims the button, opens the arrow overlay and vibrates; letting go, hiding
// the button or the application pausing tweens the scale back to 1 the same
// way, from wherever it got to. This is the only code that changes the
// global time scale; should the button die while held, the scale is put
// back to 1 at once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class SpeedUpVisualHandler;

class SpeedUpButtonHandler : public eng::Component, public eng::PointerHandler {
public:
  ENG_TYPE(SpeedUpButtonHandler)
  static constexpr float kFastScale = 2;        ///< time scale while held
  static constexpr float kScaleDuration = 0.3f; ///< real seconds to reach a new scale
  static constexpr float kHeldAlpha = 0.15f;    ///< the button's alpha while held [0..1]

  eng::Ref<eng::Image> buttonBorder;
  eng::Ref<SpeedUpVisualHandler> sUpVisualHandler;
  eng::Ref<eng::Image> speedUpArrow1, speedUpArrow2;

  void Show();
  void Hide();
  void OnTouchDown();
  void OnTouchUp();

  std::uint32_t pointerEvents() const override { return kDown | kUp; }
  void OnPointerDown(const eng::PointerEvent&) override { OnTouchDown(); }
  void OnPointerUp(const eng::PointerEvent&) override { OnTouchUp(); }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  eng::CanvasGroup* Group();
  void FadeButton(float alpha, float duration);
  void TweenTimeScale(float to);
  static void StopHaptic();

  eng::Ref<eng::CanvasGroup> _canvasGroup;
  eng::ScopedConnection pauseConnection_;
};

} // namespace game
