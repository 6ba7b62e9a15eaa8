#pragma once
// Pointer events of its object as plain multicast events, for code that
// wants to hear presses and releases of an object it does not own (haptics
// on any button, a tap on a picture). Raised whatever the object's
// interactable state; click and drag follow the routing of PointerHandler.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class EventTrigger : public Component, public PointerHandler {
public:
  ENG_TYPE(EventTrigger)

  Event<const PointerEvent&> OnDown;
  Event<const PointerEvent&> OnUp;
  Event<const PointerEvent&> OnClick;

  std::uint32_t pointerEvents() const override { return kDown | kUp | kClick; }
  void OnPointerDown(const PointerEvent& e) override { OnDown.Raise(e); }
  void OnPointerUp(const PointerEvent& e) override { OnUp.Raise(e); }
  void OnPointerClick(const PointerEvent& e) override { OnClick.Raise(e); }
};

} // namespace eng
