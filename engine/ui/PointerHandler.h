#pragma once
// What a component implements to hear pointers (fingers) from the event
// system. A component derives from Component and PointerHandler and says in
// `pointerEvents()` which events it takes.
//
// Routing: a finger's press goes to the nearest object at or above the
// topmost raycast target under it that has a handler for press, release or
// click; every such handler on that object hears the press, and later the
// release. The click follows only when the finger lifts over the same object
// and it did not drag. Drags go to the nearest object taking drags (a scroll
// view under a button still scrolls), and a drag cancels the click.
#include <cstdint>

#include <glm/vec2.hpp>

namespace eng {

class SceneObject;

struct PointerEvent {
  int fingerId = 0;
  glm::vec2 screenPosition{0, 0}; ///< Screen pixels, y up.
  glm::vec2 screenDelta{0, 0};    ///< Movement this frame, screen pixels.
  glm::vec2 pressScreenPosition{0, 0};
  SceneObject* target = nullptr; ///< The raycast target first hit.
};

class PointerHandler {
public:
  enum : std::uint32_t { kDown = 1, kUp = 2, kClick = 4, kDrag = 8 };
  virtual ~PointerHandler() = default;
  virtual std::uint32_t pointerEvents() const = 0;

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

} // namespace eng
