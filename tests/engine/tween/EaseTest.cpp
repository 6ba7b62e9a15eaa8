/*
 * Checks the easing curves as plain functions, without an engine. Loops cast each index below
 * kEaseCount to Ease, so the enumerators must run from zero without gaps; the other checks compare
 * single points of named curves and parse names back into values.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using eng::Ease;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < eng::kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(eng::EaseName(ease));
    // Compared exactly, not within a tolerance: a tween has to land on its end value to the bit.
    EXPECT_EQ(eng::EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(eng::EaseValue(ease, 1.0f), 1.0f);
    // Outside 0..1 the progress is clamped.
    EXPECT_EQ(eng::EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(eng::EaseValue(ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, CurvesHaveTheirShape) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Worked points: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo at 0.5 is 2^-5 = 0.03125, and
  // InBounce mirrors OutBounce, 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InExpo, 0.5f, 0.03125f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::EaseName(c.ease));
    EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
  // Back overshoots past the end before settling; InBack dips below the start.
  EXPECT_GT(eng::EaseValue(Ease::OutBack, 0.6f), 1.0f);
  EXPECT_LT(eng::EaseValue(Ease::InBack, 0.3f), 0.0f);
}

TEST(EaseTest, NamesRoundTripForContent) {
  for (int i = 0; i < eng::kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    EXPECT_EQ(eng::EnumNames<Ease>::Parse(eng::EaseName(ease)), ease);
  }
  EXPECT_EQ(eng::EnumNames<Ease>::Parse("OutBack"), Ease::OutBack);
  // An unknown name gives an empty optional, not a fallback curve.
  EXPECT_FALSE(eng::EnumNames<Ease>::Parse("Wobbly").has_value());
  EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

} // namespace
