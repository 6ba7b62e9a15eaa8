/*
 * Flips a two-way state and redraws the button from it. A tap goes from OnPointerClick to
 * OnToggle, which stores the new state, raises the matching event and calls UpdateButton.
 * Initialize sets the state and the look without raising an event. The four partial updates read
 * the state through ToggleState, so they must run after SetToggleState.
 */
#include "game/ui/BaseToggleButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundType.h"

namespace game {

ENG_REFLECT(BaseToggleButton, BaseButton) {
  f("buttonIcon", &BaseToggleButton::buttonIcon)("buttonText", &BaseToggleButton::buttonText)(
      "useColor", &BaseToggleButton::useColor)("enabledColor", &BaseToggleButton::enabledColor)(
      "disabledColor", &BaseToggleButton::disabledColor)("useIcon", &BaseToggleButton::useIcon)(
      "enabledIcon", &BaseToggleButton::enabledIcon)("disabledIcon", &BaseToggleButton::disabledIcon)(
      "useText", &BaseToggleButton::useText)("enabledText", &BaseToggleButton::enabledText)(
      "disabledText", &BaseToggleButton::disabledText)("useSceneObject", &BaseToggleButton::useSceneObject)(
      "enabledSceneObject", &BaseToggleButton::enabledSceneObject)("disabledSceneObject",
                                                                   &BaseToggleButton::disabledSceneObject);
}

void BaseToggleButton::OnPointerClick(const eng::PointerEvent& e) {
  BaseButton::OnPointerClick(e);
  OnToggle();
}

void BaseToggleButton::OnToggle() {
  // Goes through the virtual accessors, so a subclass that overrides them can keep the state
  // elsewhere. Listeners of the event raised next already read the new state, while the button
  // still has its old look.
  SetToggleState(!ToggleState());
  RaiseToggleEvent();
  UpdateButton();
}

void BaseToggleButton::RaiseToggleEvent() {
  if (ToggleState()) onToggleOnEvent.Raise();
  else onToggleOffEvent.Raise();
}

void BaseToggleButton::Initialize(bool state) {
  SetToggleState(state);
  // The tint is applied to the icon's image, so the icon object must be active for useColor even
  // when useIcon is off.
  if (buttonIcon) buttonIcon->object().SetActive(useIcon || useColor);
  if (buttonText) buttonText->object().SetActive(useText);
  for (auto* o : {enabledSceneObject.Get(), disabledSceneObject.Get()})
    if (o) o->SetActive(useSceneObject);
  // Comes after the switching above: with both scene objects set and in use, both were just turned
  // on, and this leaves on only the one that matches the state.
  UpdateButton();
}

void BaseToggleButton::UpdateButton() {
  UpdateColor();
  UpdateIcon();
  UpdateText();
  UpdateSceneObject();
}

void BaseToggleButton::UpdateColor() {
  if (useColor && buttonIcon) buttonIcon->color = ToggleState() ? enabledColor : disabledColor;
}

void BaseToggleButton::UpdateIcon() {
  // Needs both paths: with either one empty the icon keeps its present picture in both states.
  if (useIcon && buttonIcon && !enabledIcon.empty() && !disabledIcon.empty())
    buttonIcon->SetSprite(ToggleState() ? enabledIcon : disabledIcon);
}

void BaseToggleButton::UpdateText() {
  if (useText && buttonText) buttonText->SetText(ToggleState() ? enabledText : disabledText);
}

void BaseToggleButton::UpdateSceneObject() {
  if (!useSceneObject || !enabledSceneObject || !disabledSceneObject) return;
  enabledSceneObject->SetActive(ToggleState());
  disabledSceneObject->SetActive(!ToggleState());
}

void BaseToggleButton::PlaySound() {
  if (!IsInteractable()) PlayNamed(SoundType::Common::ButtonInactive);
  else PlayNamed(ToggleState() ? SoundType::Common::ButtonEnabled : SoundType::Common::ButtonDisabled);
}

} // namespace game
