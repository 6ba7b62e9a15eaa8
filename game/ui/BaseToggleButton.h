#pragma once
// A button with an on/off state, shown through the icon's colour or
// picture, a text and a pair of scene objects (each only when switched on
// for this toggle and its parts are set).
//
// A tap runs the button's click first, so its sound tells the state before
// the tap ("ButtonEnabled" when on, "ButtonDisabled" when off,
// "ButtonInactive" when not interactable), then flips the state, raises the
// on or off event and updates the look. The flip also happens when the
// button is not interactable; only the log and the click event are skipped.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "game/ui/BaseButton.h"

namespace eng {
class Image;
class Text;
class SceneObject;
} // namespace eng

namespace game {

class BaseToggleButton : public BaseButton {
public:
  ENG_TYPE(BaseToggleButton)

  eng::Ref<eng::Image> buttonIcon;
  eng::Ref<eng::Text> buttonText;
  bool useColor = false;
  eng::Color enabledColor{1, 1, 1, 1};
  eng::Color disabledColor{1, 1, 1, 0.2f};
  bool useIcon = false;
  std::string enabledIcon;  ///< Picture path when on.
  std::string disabledIcon; ///< Picture path when off.
  bool useText = false;
  std::string enabledText = "ON";
  std::string disabledText = "OFF";
  bool useSceneObject = false;
  eng::Ref<eng::SceneObject> enabledSceneObject;
  eng::Ref<eng::SceneObject> disabledSceneObject;
  eng::Event<> onToggleOnEvent;
  eng::Event<> onToggleOffEvent;

  eng::Event<>& OnToggleOnEvent() { return onToggleOnEvent; }
  eng::Event<>& OnToggleOffEvent() { return onToggleOffEvent; }
  bool IsButtonIconRequired() const { return (useIcon || useColor) && !buttonIcon; }
  bool IsButtonTextRequired() const { return useText && !buttonText; }

  virtual bool ToggleState() const { return toggleState; }
  virtual void SetToggleState(bool value) { toggleState = value; }
  virtual void Initialize(bool state);
  virtual void OnToggle();
  virtual void UpdateButton();
  virtual void UpdateColor();
  virtual void UpdateIcon();
  virtual void UpdateText();
  virtual void UpdateSceneObject();

  void OnPointerClick(const eng::PointerEvent& e) override;
  void PlaySound() override;

protected:
  void RaiseToggleEvent();

private:
  bool toggleState = false;
};

} // namespace game
