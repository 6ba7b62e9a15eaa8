#pragma once
// How sounds and tracks are matched by name: leading and trailing white
// space is ignored on both sides, letters are compared exactly.
#include <string_view>

namespace game {

inline std::string_view TrimName(std::string_view name) {
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
}

inline bool SameName(std::string_view a, std::string_view b) { return TrimName(a) == TrimName(b); }

} // namespace game
