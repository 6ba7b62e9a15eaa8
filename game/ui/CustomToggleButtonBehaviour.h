#pragma once
// A sliding-switch look for the toggle on the same object: a knob that
// slides between two marks, a background that changes colour and an ON and
// an OFF label that cross-fade. It follows the toggle's events while
// enabled, and starts in the toggle's state without animating. Animations
// run in real time.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace eng {
class Image;
class Text;
class SceneObject;
} // namespace eng

namespace game {

class BaseToggleButton;

class CustomToggleButtonBehaviour : public eng::Component {
public:
  ENG_TYPE(CustomToggleButtonBehaviour)

  eng::Ref<eng::SceneObject> ball;
  eng::Ref<eng::Image> background;
  eng::Ref<eng::SceneObject> ballOnPosition;  ///< Mark of the knob when on.
  eng::Ref<eng::SceneObject> ballOffPosition; ///< Mark of the knob when off.
  eng::Ref<eng::Text> onText;
  eng::Ref<eng::Text> offText;
  eng::Color onBackgroundColor{234 / 255.0f, 250 / 255.0f, 231 / 255.0f, 1};
  eng::Color offBackgroundColor{243 / 255.0f, 243 / 255.0f, 243 / 255.0f, 1};

  static constexpr float kDuration = 0.2f; ///< Seconds of a slide.
  static constexpr float kDelay = 0.05f;   ///< Seconds before a slide.

  bool ToggleState() const { return toggleState; }
  void Initialize(bool state);
  void SetOn(float duration = kDuration, float delay = kDelay) { Slide(true, duration, delay); }
  void SetOff(float duration = kDuration, float delay = kDelay) { Slide(false, duration, delay); }

protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

private:
  void Slide(bool on, float duration, float delay);

  eng::Ref<BaseToggleButton> baseToggleButton;
  bool toggleState = false;
  eng::Connection onConnection_, offConnection_;
};

} // namespace game
