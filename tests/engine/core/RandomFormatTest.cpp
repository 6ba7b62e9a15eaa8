/*
 * Checks the engine's random numbers for their bounds and repeatability, and its number formatting
 * and parsing for fixed results whatever the locale.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Random.h"

TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
  eng::Random::InitState(7);
  // Staying in bounds is not enough: a generator stuck on 1 would pass. These prove that both
  // ends, 0 and 2, turn up.
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = eng::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMin |= v == 0;
    sawMax |= v == 2;
    const float f = eng::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    const glm::vec2 p = eng::Random::InsideUnitCircle();
    // The small excess over 1 allows for rounding in the squares.
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0001f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(eng::Random::Range(5, 5), 5);
  EXPECT_EQ(eng::Random::Range(5, 2), 5);
}

TEST(Random, SeedAndStateReproduceASequence) {
  eng::Random::InitState(42);
  // Taken before the first draw, so restoring it replays all ten numbers.
  const auto saved = eng::Random::GetState();
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(eng::Random::Range(0, 1000));
  eng::Random::SetState(saved);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(eng::Random::Range(0, 1000), first[static_cast<size_t>(i)]);
  eng::Random::InitState(42);
  EXPECT_EQ(eng::Random::Range(0, 1000), first[0]);
  eng::Random::InitState(43);
  std::vector<int> other;
  for (int i = 0; i < 10; ++i) other.push_back(eng::Random::Range(0, 1000));
  EXPECT_NE(other, first);
}

TEST(Format, NumbersIgnoreTheMachineLocale) {
  // Halves round away from zero: 2.5 gives "3" and 0.125 gives "0.13". The hash form is empty when
  // the value rounds to zero, as 0.125 does, where n0 prints "0".
  struct Case {
    double value;
    const char* n0;
    const char* fixed2;
    const char* hash;
  };
  const Case cases[] = {
      {0, "0", "0.00", ""},
      {1234567.5, "1,234,568", "1234567.50", "1234568"},
      {-1234.4, "-1,234", "-1234.40", "-1234"},
      {999.995, "1,000", "1000.00", "1000"},
      {0.125, "0", "0.13", ""},
      {2.5, "3", "2.50", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(eng::fmtnum::N0(c.value), c.n0);
    EXPECT_EQ(eng::fmtnum::Fixed2(c.value), c.fixed2);
    EXPECT_EQ(eng::fmtnum::Hash(c.value), c.hash);
  }
  EXPECT_EQ(eng::fmtnum::Plain(2.5), "2.5");
  EXPECT_EQ(eng::fmtnum::Plain(3.0), "3");
}

TEST(Format, ParsingIsInvariantAndWhole) {
  EXPECT_EQ(eng::fmtnum::ParseFloat("0.5"), 0.5f);
  EXPECT_EQ(eng::fmtnum::ParseFloat(" -2 "), -2.0f);
  EXPECT_EQ(eng::fmtnum::ParseFloat("+1.5"), 1.5f);
  EXPECT_FALSE(eng::fmtnum::ParseFloat("0,5"));
  EXPECT_FALSE(eng::fmtnum::ParseFloat("1.5x"));
  EXPECT_FALSE(eng::fmtnum::ParseFloat(""));
  EXPECT_EQ(eng::fmtnum::ParseInt("42"), 42);
  EXPECT_FALSE(eng::fmtnum::ParseInt("4.2"));
  // Well formed, but beyond what a 32-bit int holds, so there is no result.
  EXPECT_FALSE(eng::fmtnum::ParseInt("99999999999"));
}
