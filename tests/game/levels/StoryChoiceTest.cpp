// Which story an index plays: first pass, repeatable cycles, updates that
// add stories, and the generator left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/core/Random.h"
#include "game/levels/StoryChoice.h"

using game::StoryChoice;
using game::StoryProgress;

namespace {

// Plays indexes from..to with the progress saved between them, as the level
// service does across game-scene loads.
std::vector<int> Sequence(StoryProgress& p, const std::vector<bool>& canRepeat, int from, int to) {
  std::vector<int> chosen;
  for (int i = from; i <= to; ++i) {
    p.currentStoryIndex = i;
    chosen.push_back(StoryChoice::Choose(p, canRepeat));
  }
  return chosen;
}

struct Pass {
  const char* name;
  std::vector<bool> canRepeat;
  int from, to;
  std::vector<int> expected;
};

class FirstPass : public ::testing::TestWithParam<Pass> {};

TEST_P(FirstPass, Plays) {
  const auto& c = GetParam();
  StoryProgress p;
  EXPECT_EQ(Sequence(p, c.canRepeat, c.from, c.to), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stories, FirstPass,
    ::testing::Values(Pass{"NoneRepeatable", {false, false, false}, 0, 4, {0, 1, 2, 0, 1}},
                      Pass{"OnlyMiddleRepeats", {false, true, false}, 0, 7, {0, 1, 2, 1, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoryChoiceTest, EmptySetupChoosesNothing) {
  StoryProgress p;
  EXPECT_EQ(StoryChoice::Choose(p, {}), -1);
}

TEST(StoryChoiceTest, RepeatableCyclesKeepTheHalvesAndAreReproducible) {
  eng::Random::InitState(99);
  const std::vector<bool> all(4, true);
  StoryProgress p;
  Sequence(p, all, 0, 3);
  const auto state = eng::Random::GetState();
  for (int cycle = 0; cycle < 3; ++cycle) {
    auto order = Sequence(p, all, 4 + cycle * 4, 7 + cycle * 4);
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3})) << "cycle " << cycle;
    EXPECT_LT(std::max(order[0], order[1]), std::min(order[2], order[3])) << "cycle " << cycle;
  }
  EXPECT_EQ(eng::Random::GetState(), state); // the shuffle left the generator alone

  StoryProgress restarted;
  restarted.currentStoryIndex = 9;
  const int again = StoryChoice::Choose(restarted, all);
  eng::Random::InitState(12345);
  StoryProgress other;
  other.currentStoryIndex = 9;
  EXPECT_EQ(StoryChoice::Choose(other, all), again);
}

TEST(StoryChoiceTest, UpdateWorkedExample) {
  // Ten old stories played up to index 12; the setup grows to fifteen.
  const std::vector<bool> fifteen(15, false);
  StoryProgress p{12, 10, 0, false};
  EXPECT_EQ(Sequence(p, fifteen, 12, 16), (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_TRUE(p.isUpdateInProgress);
  EXPECT_EQ(p.storyIndexWhenUpdateStarted, 12);
  EXPECT_EQ(Sequence(p, fifteen, 17, 17), std::vector<int>{17 % 15});
  EXPECT_FALSE(p.isUpdateInProgress);
  EXPECT_EQ(p.previousStoryCount, 15);
  EXPECT_EQ(p.storyIndexWhenUpdateStarted, 0);
}

TEST(StoryChoiceTest, AddedStoriesDuringTheFirstPassPlayOnInOrder) {
  const std::vector<bool> fifteen(15, false);
  StoryProgress p{5, 10, 0, false};
  EXPECT_EQ(Sequence(p, fifteen, 5, 14), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(p.isUpdateInProgress);
  Sequence(p, fifteen, 15, 15);
  EXPECT_FALSE(p.isUpdateInProgress);
}

TEST(StoryChoiceTest, RemovedStoriesStartNoUpdate) {
  StoryProgress p{3, 10, 0, false};
  EXPECT_EQ(StoryChoice::Choose(p, std::vector<bool>(8, false)), 3);
  EXPECT_FALSE(p.isUpdateInProgress);
  EXPECT_EQ(p.previousStoryCount, 10);
}

} // namespace

// Saved numbers from a damaged file, at the ends of int: the choice is still
// a story of the setup (the sanitizer build catches any overflow on the way).
TEST(StoryChoiceTest, HostileSavedNumbersStillChooseAStoryOfTheSetup) {
  const StoryProgress cases[] = {
      {INT_MAX, 0, 0, false},
      {INT_MAX, INT_MAX, INT_MAX, true},
      {INT_MIN, INT_MIN, INT_MIN, true},
      {INT_MAX, 2, INT_MAX, true},
      {-1, -1, -1, false},
      {INT_MAX - 1, 1, INT_MAX, false},
  };
  for (const std::vector<bool>& canRepeat : {std::vector<bool>{true, false, true}, std::vector<bool>{false, false}})
    for (StoryProgress p : cases) {
      SCOPED_TRACE(p.currentStoryIndex);
      const int chosen = StoryChoice::Choose(p, canRepeat);
      EXPECT_GE(chosen, 0);
      EXPECT_LT(chosen, static_cast<int>(canRepeat.size()));
    }
}
