/*
 * Plays haptic effects through the engine's haptics module and checks what reaches a recording
 * backend. The fixture switches recording on before each test body; the tests then call the
 * module, let engine time pass and read the recorded entries in order. They cover timing,
 * clamping, the on/off switch, refused durations and parsing effect names.
 */
#include "support/EngineTest.h"

#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"

using testing_support::EngineTest;
using Kind = eng::RecordingHapticsBackend::Entry::Kind;

namespace {

class HapticsTest : public EngineTest {
protected:
  // The member order matters: rec is initialised from haptics, so haptics must stay declared
  // first.
  HapticsTest() : haptics(engine.Module<eng::Haptics>()), rec(haptics.Record()) {}
  eng::Haptics& haptics;
  eng::RecordingHapticsBackend& rec;
};

TEST_F(HapticsTest, PresetsAreRecordedInOrderWithTheirTime) {
  haptics.Play(eng::HapticType::Selection);
  RunFor(0.5);
  haptics.Play(eng::HapticType::Warning);
  ASSERT_EQ(rec.entries().size(), 2u);
  EXPECT_EQ(rec.entries()[1].type, eng::HapticType::Warning);
  EXPECT_NEAR(rec.entries()[1].time, 0.5, 1e-3);
  EXPECT_EQ(rec.Count(eng::HapticType::Selection), 1);
}

TEST_F(HapticsTest, ContinuousEffectsEndAfterTheirDuration) {
  haptics.PlayContinuous(0.3f, 0.1f, 1);
  EXPECT_TRUE(haptics.isContinuousPlaying());
  haptics.UpdateContinuous(2, -1); // clamped
  // Just past the one-second duration, so the effect has run out by itself.
  RunFor(1.05);
  EXPECT_FALSE(haptics.isContinuousPlaying());
  haptics.UpdateContinuous(0.5f, 0.5f); // nothing plays: not passed on
  ASSERT_EQ(rec.Count(Kind::Update), 1);
  // Entry 0 is the start and entry 1 the update, whose 2 and -1 arrive as 1 and 0.
  EXPECT_EQ(rec.entries()[1].intensity, 1);
  EXPECT_EQ(rec.entries()[1].sharpness, 0);
  EXPECT_FLOAT_EQ(rec.entries()[0].seconds, 1);
}

TEST_F(HapticsTest, TheSwitchSilencesAndStops) {
  // Fifty seconds is far longer than the test runs, so only the switch can end it.
  haptics.PlayContinuous(0.3f, 0.1f, 50);
  haptics.SetEnabled(false);
  EXPECT_FALSE(haptics.isContinuousPlaying());
  EXPECT_EQ(rec.Count(Kind::Stop), 1);
  haptics.Play(eng::HapticType::HeavyImpact);
  haptics.PlayContinuous(1, 1, 1);
  // The two entries are the first start and the stop; both calls made while disabled left no
  // trace.
  EXPECT_EQ(rec.entries().size(), 2u);
  haptics.SetEnabled(true);
  EXPECT_EQ(rec.entries().size(), 2u) << "switching on starts nothing";
  haptics.Play(eng::HapticType::SoftImpact);
  EXPECT_EQ(rec.Count(eng::HapticType::SoftImpact), 1);
}

TEST_F(HapticsTest, BadDurationsPlayNothing) {
  haptics.PlayContinuous(0.5f, 0.5f, 0);
  haptics.PlayContinuous(0.5f, 0.5f, -3);
  // NaN fails every ordered comparison, so it needs its own case beside zero and negative
  // durations.
  haptics.PlayContinuous(0.5f, 0.5f, NAN);
  EXPECT_TRUE(rec.entries().empty());
  EXPECT_FALSE(haptics.isContinuousPlaying());
}

TEST(HapticTypes, ContentNamesThem) {
  EXPECT_EQ(eng::EnumNames<eng::HapticType>::Parse("SoftImpact"), eng::HapticType::SoftImpact);
  EXPECT_FALSE(eng::EnumNames<eng::HapticType>::Parse("Buzz"));
}

} // namespace
