/*
 * Checks the comparison of dotted version texts, which gives -1, 0 or 1, with a table of fixed
 * results and with swapped pairs that must flip the sign.
 */
#include <gtest/gtest.h>

#include "game/publisher/VersionUtils.h"

namespace {

using game::VersionUtils;

struct Case {
  const char* a;
  const char* b;
  int expected;
};

TEST(VersionUtils, ComparesPieceByPieceAsIntegers) {
  const Case cases[] = {
      {"1.2", "1.2.0", 0},
      {"1.2.0", "1.2", 0},
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"", "1.0", 0},
      {"1.0", "", 0},
      {"2.0", "10.0", -1},
      {"1.2.3", "1.2.4", -1},
      {"1.2.4", "1.2.3", 1},
      {"1.0_internal", "1.0", 0},
      {"1.1_internal", "1.0", 1},
      {"0.0.0", "1.0.0", -1},
      {"1.0.0.1", "1.0", 1},
      {"1.x", "1.0", 0},
      {"007.1", "7.1", 0},
      {"99999999999999999999", "1", -1}, // a piece out of range reads as 0
  };
  for (const auto& c : cases) EXPECT_EQ(VersionUtils::CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(VersionUtils, IsAntisymmetric) {
  const char* versions[] = {"1", "1.0.1", "1.10", "1.9.9", "2", "2.0_internal", "0.1"};
  for (const char* a : versions)
    for (const char* b : versions)
      EXPECT_EQ(VersionUtils::CompareVersions(a, b), -VersionUtils::CompareVersions(b, a)) << a << " vs " << b;
}

} // namespace
