#pragma once
// The pick shared by comment and emoji groups: every group whose inclusive
// range [min, max] holds the value qualifies, one of them is chosen
// uniformly, then one of its entries uniformly. No qualifying group, or an
// empty one, gives an empty entry (and no draw for the missing step).
#include <vector>

#include "engine/core/Random.h"

namespace game::range_groups {

template <class Group, class Range, class Entries> auto Pick(const std::vector<Group>& groups, float value,
                                                             std::vector<const Group*>& scratch, Range range,
                                                             Entries entries) {
  using Entry = typename std::decay_t<decltype(entries(groups.front()))>::value_type;
  for (const Group& g : groups) {
    const auto [lo, hi] = range(g);
    if (lo <= value && value <= hi) scratch.push_back(&g);
  }
  Entry picked{};
  if (!scratch.empty()) {
    const auto& list = entries(*scratch[static_cast<std::size_t>(eng::Random::Range(0, int(scratch.size())))]);
    if (!list.empty()) picked = list[static_cast<std::size_t>(eng::Random::Range(0, int(list.size())))];
  }
  scratch.clear();
  return picked;
}

} // namespace game::range_groups
