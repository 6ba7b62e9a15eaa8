#pragma once
// A tappable control. A press raises OnPress, a release OnRelease, and a
// click (press and release on the button without dragging) OnClick, each
// only while the button is interactable: its own flag and every canvas group
// above it. With a target graphic, the button tints it by state
// (normal, pressed, disabled), leaving the graphic's own colour alone.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Graphic;

class Button : public Component, public PointerHandler {
public:
  ENG_TYPE(Button)

  bool interactable = true;
  Ref<Graphic> targetGraphic; ///< Tinted by state; none = no tint.
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Event<> OnClick;
  Event<> OnPress;
  Event<> OnRelease;

  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  bool isPressed() const { return pressed_; }
  // Raises OnClick as a tap would (when interactable); the autoplay bot uses it.
  void Click();

  std::uint32_t pointerEvents() const override { return kDown | kUp | kClick; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnLateUpdate() override;

private:
  bool pressed_ = false;
};

} // namespace eng
