/*
 * Turns pointer events into the button's own events, with pressed_ linking a press to its release
 * and to the tint.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

ENG_REFLECT(Button, Component) {
  f("interactable", &Button::interactable);
  f("targetGraphic", &Button::targetGraphic);
  f("normalColor", &Button::normalColor);
  f("pressedColor", &Button::pressedColor);
  f("disabledColor", &Button::disabledColor);
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Of(object()).interactable;
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  OnPress.Raise();
}

// Depends on the accepted press, not on IsInteractable, so clearing `interactable` in mid-press
// still lets OnRelease follow OnPress.
void Button::OnPointerUp(const PointerEvent&) {
  if (!pressed_) return;
  pressed_ = false;
  OnRelease.Raise();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
  if (IsInteractable()) OnClick.Raise();
}

// Polled each frame because a canvas group above can change without telling the button; disabled
// wins over pressed.
void Button::OnLateUpdate() {
  if (Graphic* g = targetGraphic.Get())
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

} // namespace eng
