// The shared pacing of the spawners: pauses by watcher count, clamps,
// boosts, the spawn cycle and the kind of each spawn.
#include <algorithm>

#include "StreamFixture.h"

namespace stream_tests {
namespace {

// One row of the pacing table. The pause is drawn from startMin to startMax, shortened by
// increaseRate for each started group of eachCount watchers, divided by the boost rate and then
// clamped.
struct Pacing {
  const char* name;
  float startMin, startMax;
  double eachCount;
  float increaseRate;
  double watchers;
  float boostRate;         // 0 = not boosted
  float reduction, lo, hi; // the sum of steps stops once every draw is below the clamp
};

class PacingTest : public StreamFixture, public ::testing::WithParamInterface<Pacing> {};

TEST_P(PacingTest, PauseStaysInItsRange) {
  const Pacing& p = GetParam();
  RecordingSpawner* spawner = MakeSpawner(p.startMin, p.startMax, p.eachCount, p.increaseRate);
  SetWatchers(p.watchers);
  // The boost lasts 100 s and no time passes in this test, so it covers every draw.
  if (p.boostRate > 0) spawner->BoostSpawner(100, p.boostRate);
  // Start values outside any possible pause, so the first draw replaces both.
  float seenLo = 1e9f, seenHi = -1e9f;
  for (int i = 0; i < 500; ++i) {
    const float pause = spawner->CalculateSpawnRate();
    seenLo = std::min(seenLo, pause), seenHi = std::max(seenHi, pause);
  }
  EXPECT_FLOAT_EQ(spawner->IncreaseValue(), p.reduction);
  EXPECT_GE(seenLo, p.lo);
  EXPECT_LE(seenHi, p.hi);
  // With 500 draws over a range of 2 s, missing the outer 0.05 s at one end has a chance of a few
  // in a million.
  EXPECT_NEAR(seenLo, p.lo, 0.05f); // the whole range is used
  EXPECT_NEAR(seenHi, p.hi, 0.05f);
}

// 250 watchers in groups of 100 count as three steps, so the reduction is 1.5 and 3 to 5 s becomes
// 1.5 to 3.5 s. For 10000 watchers the sum stops at 5.5 instead of reaching 50, and the pause is
// held at 0.8 s. A boost cannot go below that limit, and 30 s is cut to 20 s. The last row would
// take far too long if each of its 1e12 steps were added up.
INSTANTIATE_TEST_SUITE_P(Examples, PacingTest,
                         ::testing::Values(Pacing{"NoWatchers", 3, 5, 100, 0.5f, 0, 0, 0, 3, 5},
                                           Pacing{"ThreeSteps", 3, 5, 100, 0.5f, 250, 0, 1.5f, 1.5f, 3.5f},
                                           Pacing{"OneStepForAFew", 3, 5, 100, 0.5f, 1, 0, 0.5f, 2.5f, 4.5f},
                                           Pacing{"CrowdClampsLow", 3, 5, 100, 0.5f, 10000, 0, 5.5f, 0.8f, 0.8f},
                                           Pacing{"BoostedCrowdStillLow", 3, 5, 100, 0.5f, 10000, 2, 5.5f, 0.8f, 0.8f},
                                           Pacing{"LongPauseClampsHigh", 30, 30, 100, 0.5f, 0, 0, 0, 20, 20},
                                           Pacing{"BoostHalves", 3, 5, 100, 0.5f, 0, 2, 0, 1.5f, 2.5f},
                                           Pacing{"HugeCrowdStaysCheap", 3, 5, 1, 0.5f, 1e12, 0, 5.5f, 0.8f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

class SpawnCycleTest : public StreamFixture {};

TEST_F(SpawnCycleTest, NothingSpawnsUntilSomebodyWatchesThenOnePauseLater) {
  RecordingSpawner* spawner = MakeSpawner(3, 3); // a pause of exactly 3 s
  spawner->StartSpawn();
  // Ten times the pause, so a cycle that did not wait for watchers would have spawned by now.
  RunFor(30);
  EXPECT_TRUE(spawner->spawned.empty());
  SetWatchers(1);
  // The two checks bracket the spawn between 2.9 and 3.1 s after the first watcher arrives.
  RunFor(2.9);
  EXPECT_TRUE(spawner->spawned.empty());
  RunFor(0.2);
  EXPECT_EQ(spawner->spawned.size(), 1u);
}

TEST_F(SpawnCycleTest, ABoostReplacesTheCycleAndEndsWithItsDuration) {
  RecordingSpawner* spawner = MakeSpawner(4, 4);
  SetWatchers(1); // one step: pause 3.5 s
  spawner->StartSpawn();
  // The running cycle is replaced. If both went on, the spawn of the old one at 3.5 s would be
  // counted too.
  spawner->BoostSpawner(6, 2); // pauses of 1.75 s for 6 s
  EXPECT_TRUE(spawner->IsBoosted());
  EXPECT_EQ(spawner->scaledUp, 1);
  RunFor(6.1);
  EXPECT_FALSE(spawner->IsBoosted());
  EXPECT_EQ(spawner->scaledDown, 1);
  EXPECT_EQ(spawner->spawned.size(), 3u); // at 1.75, 3.5, 5.25: one cycle, not two
  // The clock stands at 7.6 s. The fourth spawn came at 7 s, and the fifth is due 3.5 s later at
  // 10.5 s.
  RunFor(1.5);
  EXPECT_EQ(spawner->spawned.size(), 4u); // the pause drawn at 5.25 was still boosted
  RunFor(3.5);
  EXPECT_EQ(spawner->spawned.size(), 5u); // then 3.5 s again
}

TEST_F(SpawnCycleTest, StartingAgainReplacesTheCycle) {
  RecordingSpawner* spawner = MakeSpawner(2, 2);
  SetWatchers(1); // pause 1.5 s
  spawner->StartSpawn();
  RunFor(1);
  // The pause begins anew at 1 s, so the first spawn moves from 1.5 to 2.5 s. Nothing may appear
  // at 2 s, where the old cycle would already have fired.
  spawner->StartSpawn(); // the game-play menu appears again
  RunFor(1);
  EXPECT_TRUE(spawner->spawned.empty());
  RunFor(0.6);
  EXPECT_EQ(spawner->spawned.size(), 1u);
  RunFor(1.5);
  EXPECT_EQ(spawner->spawned.size(), 2u);
}

TEST_F(SpawnCycleTest, TheStreamsBoostSignalReachesInitialisedSpawners) {
  RecordingSpawner* spawner = MakeSpawner();
  spawner->Init(); // a second Init does not subscribe twice
  stream->BoostSpawner(1, 3);
  EXPECT_TRUE(spawner->IsBoosted());
  // Two subscriptions would have scaled the spawner up twice.
  EXPECT_EQ(spawner->scaledUp, 1);
}

TEST_F(SpawnCycleTest, DisablingStopsSpawningAndTheBoostSignal) {
  RecordingSpawner* spawner = MakeSpawner(1, 1);
  SetWatchers(5);
  spawner->StartSpawn();
  // Disabling ends the cycle and drops the subscription, so the stream's boost that follows must
  // leave scaledUp at 0.
  spawner->SetEnabled(false);
  stream->BoostSpawner(1, 3);
  RunFor(5);
  EXPECT_TRUE(spawner->spawned.empty());
  EXPECT_EQ(spawner->scaledUp, 0);
}

TEST_F(SpawnCycleTest, BadPacingNumbersWarnAndStillSpawn) {
  // An eachCount of 0 cannot divide the watchers into groups. The reduction is skipped and the
  // authored pause of 1 s stays, whatever the count.
  RecordingSpawner* spawner = MakeSpawner(1, 1, 0, 0.5f);
  SetWatchers(500);
  EXPECT_FLOAT_EQ(spawner->CalculateSpawnRate(), 1);
  EXPECT_TRUE(log.Contains("eachCount must be above 0"));
  // A rate of -2 would give a negative pause, so it is refused and the pause remains 1 s.
  spawner->BoostSpawner(1, -2);
  EXPECT_FLOAT_EQ(spawner->CalculateSpawnRate(), 1);
  EXPECT_TRUE(log.Contains("boost rate must be above 0"));
}

// The expected number of pleasure items in 1000 draws and how far the count may stray from it.
struct KindCase {
  float pleasure, happiness;
  int pleasureItems; // of 1000
  int tolerance;
};

class KindTest : public StreamFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, PleasureIsBothTheChanceAndTheValue) {
  RecordingSpawner* spawner = MakeSpawner();
  StreamData().SetWatcherPleasure(GetParam().pleasure);
  StreamData().SetHappinessValue(GetParam().happiness);
  // Fires directly, without the cycle and its pauses, so neither watchers nor time are needed.
  for (int i = 0; i < 1000; ++i) spawner->FireEvents();
  int pleasureItems = 0;
  for (const auto& item : spawner->spawned) {
    pleasureItems += item.watcherPleasure;
    // Each item carries the value of its own kind, unchanged. The pleasure that decides the draw
    // is also what is handed on.
    EXPECT_EQ(item.value, item.watcherPleasure ? GetParam().pleasure : GetParam().happiness);
  }
  EXPECT_NEAR(pleasureItems, GetParam().pleasureItems, GetParam().tolerance);
}

// Chances of 0 and 1 leave no room for luck, so their tolerance is 0. At 0.3 the standard
// deviation is about 14.5, which puts 50 beyond three deviations.
INSTANTIATE_TEST_SUITE_P(Draws, KindTest,
                         ::testing::Values(KindCase{0, 0.7f, 0, 0}, KindCase{1, 0.2f, 1000, 0},
                                           KindCase{0.3f, 0.5f, 300, 50}));

} // namespace
} // namespace stream_tests
