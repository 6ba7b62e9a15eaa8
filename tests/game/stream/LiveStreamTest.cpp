// The stream's numbers, the follower reward and the watcher build-up.
#include <gtest/gtest.h>

#include "game/story/StoryFixture.h"
#include "game/stream/LSService.h"
#include "game/stream/LiveStreamData.h"

namespace {

// The value handed to the setter and the value the getter must return.
struct Clamp {
  float set, read;
};

class ClampTest : public ::testing::TestWithParam<Clamp> {};

// Compared exactly, because a clamp returns either a limit or the input itself: -0.2 reads as 0, 3
// as 1 and 0.25 unchanged.
TEST_P(ClampTest, HappinessAndPleasureStayInZeroToOne) {
  game::LiveStreamData data;
  data.SetHappinessValue(GetParam().set);
  data.SetWatcherPleasure(GetParam().set);
  EXPECT_EQ(data.happinessValue(), GetParam().read);
  EXPECT_EQ(data.watcherPleasure(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Values, ClampTest,
                         ::testing::Values(Clamp{-0.2f, 0}, Clamp{3, 1}, Clamp{0.25f, 0.25f}, Clamp{1, 1},
                                           Clamp{0, 0}));

TEST(LiveStreamDataTest, WatcherCountRaisesOnlyOnChange) {
  game::LiveStreamData data;
  std::vector<double> seen;
  data.OnWatcherCountChanged.Subscribe([&](double v) { seen.push_back(v); });
  data.SetWatcherCount(12.5);
  // The same value again raises nothing, so the list below has two entries for three calls.
  data.SetWatcherCount(12.5);
  data.SetWatcherCount(-3); // not clamped
  EXPECT_EQ(seen, (std::vector<double>{12.5, -3}));
  EXPECT_EQ(data.watcherCount(), -3);
}

// With exponential false, increment is added once per index. With it true, increment is the factor
// applied once per index.
struct Reward {
  int base;
  float increment;
  bool exponential;
  int index;
  int expected;
};

class RewardTest : public ::testing::TestWithParam<Reward> {};

TEST_P(RewardTest, FollowerFormula) {
  const auto& r = GetParam();
  EXPECT_EQ(game::LSService::FollowerReward(r.base, r.increment, r.exponential, r.index), r.expected);
}

// Linear: 100 + 3 * 50 = 250. Exponential: 100 * 1.5 * 1.5 = 225. Fractions are dropped, not
// rounded: 3 * 1.5 = 4.5 gives 4, and 10 + 5 * 0.3 = 11.5 gives 11. Index 0 gives the base in both
// forms.
INSTANTIATE_TEST_SUITE_P(Formulas, RewardTest,
                         ::testing::Values(Reward{100, 50, false, 3, 250}, Reward{100, 1.5f, true, 2, 225},
                                           Reward{3, 1.5f, true, 1, 4}, Reward{100, 50, false, 0, 100},
                                           Reward{100, 1.5f, true, 0, 100}, Reward{10, 0.3f, false, 5, 11}));

class StreamServiceTest : public story_tests::StoryFixture {};

TEST_F(StreamServiceTest, StartsHalfHappyWithNobodyWatching) {
  StartServices({"story/answers.json"});
  EXPECT_EQ(StreamData().happinessValue(), 0.5f);
  EXPECT_EQ(StreamData().watcherPleasure(), 0.0f);
  EXPECT_EQ(StreamData().watcherCount(), 0.0);
  // The value -1 means that no chat line has been shown yet, since line indexes start at 0.
  EXPECT_EQ(stream->preIndex, -1);
}

TEST_F(StreamServiceTest, GetFollowerCountUsesTheStoryIndex) {
  StartServices({"story/answers.json"});
  stream->followerCountEarningBase = 100;
  stream->followerCountEarningIncrement = 50;
  // The index is not passed in but read from the levels: 100 + 3 * 50 = 250.
  levels->SetCurrentStoryIndex(3);
  EXPECT_EQ(stream->GetFollowerCount(), 250);
}

TEST_F(StreamServiceTest, BoostSpawnerSignals) {
  StartServices({"story/answers.json"});
  std::vector<std::pair<float, float>> boosts;
  // The signal carries the duration first and the rate second, both unchanged from the call.
  stream->OnBoostSpawner.Subscribe([&](float d, float r) { boosts.push_back({d, r}); });
  stream->BoostSpawner(2, 3);
  EXPECT_EQ(boosts, (std::vector<std::pair<float, float>>{{2.0f, 3.0f}}));
}

// A failed stream: the count falls to nobody and the build-up does not bring it back.
TEST_F(StreamServiceTest, WhenTheAudienceLeavesNobodyWatchesAnyMore) {
  StartServices({"story/answers.json"});
  Data()->SetFollowerCount(1000);
  stream->SetLiveWatcherCount();
  // Steps are at most 4 s apart, so at least one has come by now, while the shortest build-up may
  // already be over.
  RunFor(6);
  ASSERT_GT(StreamData().watcherCount(), 0);
  stream->AudienceLeft();
  EXPECT_EQ(StreamData().watcherCount(), 0);
  // Longer than the 40 s a build-up can take, so a step still waiting when the audience left would
  // show up here.
  RunFor(45);
  EXPECT_EQ(StreamData().watcherCount(), 0);
}

// Few followers are replaced by 11..49; the count climbs to 0.3..0.5 of
// them in three to ten steps, one every 1..4 s of game time.
TEST_F(StreamServiceTest, WatcherBuildUpClimbsToTheAverage) {
  // Zero followers take the replacement path and 1000 the normal one. Each round starts its own
  // services.
  for (int followers : {0, 1000}) {
    StartServices({"story/answers.json"});
    Data()->SetFollowerCount(followers);
    std::vector<double> steps;
    StreamData().OnWatcherCountChanged.Subscribe([&](double v) { steps.push_back(v); });
    stream->SetLiveWatcherCount();
    // Shorter than the smallest pause of 1 s, so even the first step must wait its turn.
    RunFor(0.9);
    EXPECT_TRUE(steps.empty());
    RunFor(45);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_LE(steps.size(), 10u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // The bounds for the final count are 3.3 to 24.5 for the replaced followers and 300 to 500 for
    // 1000. The small margin below allows for float rounding.
    const double low = followers <= 10 ? 0.3 * 11 : 0.3 * followers;
    const double high = followers <= 10 ? 0.5 * 49 : 0.5 * followers;
    EXPECT_GE(steps.back(), low - 1e-4);
    EXPECT_LE(steps.back(), high + 1e-4);
    // The services of this round go before the next round starts its own, and the frame lets the
    // destruction take effect.
    eng::Destroy(holder);
    eng::Destroy(&levels->object());
    RunFrames(1);
  }
}

} // namespace
