#pragma once
// Version texts such as "1.10.2" or "2.0_internal". Pieces are compared as
// integers, so "1.10" is newer than "1.9", and a missing piece counts as 0,
// so "1.2" equals "1.2.0". A piece that is not a number counts as 0; an empty
// text compares equal to everything, so a missing version never blocks start-up.
#include <string_view>

namespace game {

class VersionUtils {
public:
  // -1 when a is older than b, 1 when newer, 0 when equal (or either is empty).
  static int CompareVersions(std::string_view a, std::string_view b);
};

} // namespace game
