#pragma once
// What a component is to the UI walk (rectangle, canvas, group, graphic,
// mask, scroll view), found with one cached lookup per component instead of
// a dynamic_cast per question: the walk asks these questions of every object
// every frame. Each component keeps its answer, found once per dynamic type.
#include <cstdint>

namespace eng {

class Component;

enum UiRole : std::uint32_t {
  kUiRect = 1,
  kUiCanvas = 2,
  kUiGroup = 4,
  kUiGraphic = 8,
  kUiMask = 16,     // RectMask or Mask
  kUiShowMask = 32, // Mask (check showMaskGraphic)
  kUiScroll = 64,
};

std::uint32_t UiRolesOf(const Component& c);

// The first component of `object` with role `R`, as T (T must be the type
// the role stands for, or a base of it).
template <class T, std::uint32_t R, class O> T* UiFind(const O& object) {
  for (const auto& c : object.components())
    if (UiRolesOf(*c) & R) return static_cast<T*>(c.get());
  return nullptr;
}

} // namespace eng
