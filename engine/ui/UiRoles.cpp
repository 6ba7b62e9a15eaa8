#include "engine/ui/UiRoles.h"

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {
namespace {

std::uint32_t Classify(const Component& c) {
  std::uint32_t r = 0;
  if (dynamic_cast<const RectTransform*>(&c)) r |= kUiRect;
  if (dynamic_cast<const Canvas*>(&c)) r |= kUiCanvas;
  if (dynamic_cast<const CanvasGroup*>(&c)) r |= kUiGroup;
  if (dynamic_cast<const Graphic*>(&c)) r |= kUiGraphic;
  if (dynamic_cast<const RectMask*>(&c)) r |= kUiMask;
  if (dynamic_cast<const Mask*>(&c)) r |= kUiShowMask;
  if (dynamic_cast<const ScrollRect*>(&c)) r |= kUiScroll;
  return r;
}

std::uint32_t RolesOfType(const Component& c) {
  // Keyed by the address of the type's type_info (comparing type_index would
  // compare names); a type seen under two addresses only takes two entries.
  // A small open-addressed table: a game has a few dozen component types.
  struct Slot {
    const std::type_info* type = nullptr;
    std::uint32_t roles = 0;
  };
  static constexpr std::size_t kSlots = 256;
  static Slot table[kSlots];
  static std::unordered_map<const std::type_info*, std::uint32_t> overflow;
  const std::type_info* type = &typeid(c);
  const std::size_t start = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t i = 0; i < 8; ++i) {
    Slot& s = table[(start + i) % kSlots];
    if (s.type == type) return s.roles;
    if (!s.type) {
      s.type = type;
      s.roles = Classify(c);
      return s.roles;
    }
  }
  auto [it, fresh] = overflow.try_emplace(type, 0);
  if (fresh) it->second = Classify(c);
  return it->second;
}

} // namespace

// Each component keeps its answer; the first one asked of a type finds it
// in a table by type.
std::uint32_t UiRolesOf(const Component& c) {
  constexpr std::uint32_t kKnown = 0x80000000u;
  if (c.uiRoles_ & kKnown) return c.uiRoles_ & ~kKnown;
  const std::uint32_t roles = RolesOfType(c);
  c.uiRoles_ = roles | kKnown;
  return roles;
}

} // namespace eng
