// The mini-game framework on a level built in code: the order of the
// mini-games, steps one after the other, the level's end as a win or a
// fail of the run with its pop-up, restarts, and the ads at each end.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/SceneObject.h"
#include "game/minigames/BaseStepHandler.h"
#include "game/minigames/MiniGameLevelController.h"
#include "game/minigames/MiniGameLevelHandler.h"
#include "game/story/StoryFixture.h"

namespace {

// A step the test ends by hand.
class HandStep : public game::BaseStepHandler {
public:
  // Counts how often the step has begun, which tells a replayed step from one played for the first
  // time.
  int started = 0;
  // Ends the step from outside the class: true reports a failed step, false a completed one.
  void Finish(bool isFail) { StepComplete(isFail); }

protected:
  // Does nothing but count, so a started step stays the playing one until the test calls Finish.
  void StepStarted() override { ++started; }
};

// Records the game state whenever an interstitial is asked for.
class StateAtAdBackend : public game::ScriptedAdBackend {
public:
  // One entry for each interstitial request that found a game service, in the order of the
  // requests.
  std::vector<game::GameState> states;
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) override {
    // The state is read before the request is passed on, because the base may run onClosed at once
    // and that could move the game to another state. Without a game service nothing is recorded,
    // but the ad is still asked for.
    if (auto* game = game::Pelno::FindService<game::GameService>()) states.push_back(game->CurrentGameState());
    ScriptedAdBackend::ShowInterstitial(placement, std::move(onClosed));
  }
};

// Holds a level made in memory with the order 2, 1, 2. The constructor only brings up the services
// and the controller; a test calls BuildLevel itself, after any change to the settings, the story
// index or the order.
class MiniGameFrameworkTest : public story_tests::StoryFixture {
protected:
  MiniGameFrameworkTest() {
    // Both pointers share one back end: ads is the fixture's own handle, while adBackend keeps the
    // derived type so that a test can read the recorded states.
    ads = adBackend = std::make_shared<StateAtAdBackend>();
    game::PelnoFramework::SetAdBackend(ads);
    level = std::make_shared<game::MiniGameLevel>();
    level->id = "test_level";
    level->miniGameOrder = {2, 1, 2};
    StartServices({"story/instant.json"}, [this](eng::SceneObject& levelsObject) {
      controller = levelsObject.CreateChild("MiniGameLevelController")->AddComponent<game::MiniGameLevelController>();
    });
  }

  // The level's scene: a handler with mini-games 1 and 2 of two steps each.
  void BuildLevel() {
    // The controller gets its level before the handler exists, so it knows what is played by the
    // time the handler becomes active.
    controller->Initialize(level.get());
    auto* root = Make("MiniGameLevelHandler");
    // The root stays inactive while the level is put together. Ids, headers and subscriptions are
    // then in place before anything plays, and the very first mini-game start is heard too.
    root->SetActive(false);
    handler = root->AddComponent<game::MiniGameLevelHandler>();
    handler->resultHold = 0.5f;
    for (int id : {1, 2}) {
      auto* miniGame = root->CreateChild(std::to_string(id) + "-Game")->AddComponent<game::BaseMiniGameHandler>();
      miniGame->miniGameId = id;
      miniGame->headerText = "Game " + std::to_string(id);
      // Both steps are children of their mini-game, and their order in the list is the order in
      // which they are expected to play.
      for (int s = 0; s < 2; ++s) steps[id].push_back(miniGame->object().CreateChild("Step")->AddComponent<HandStep>());
      // Only the second step has a header of its own; the first is left to show the mini-game's.
      steps[id][1]->headerText = "Own header";
    }
    handler->OnMiniGameStart().Subscribe([this](int id, int index) { started.emplace_back(id, index); });
    handler->OnLevelComplete().Subscribe([this](int, bool isFail) { levelEnds.push_back(isFail); });
    Game()->StartGame(); // the story run that hands over
    // Activation comes last and lets the level begin. The wait after it is 0.05 seconds longer
    // than the start delay, so the first step is playing when BuildLevel returns.
    root->SetActive(true);
    RunFor(game::MiniGameLevelController::kStartDelay + 0.05);
  }
  HandStep* Playing() {
    // Searches by mini-game id, not by playing order, and returns the first active step; a test
    // relies on no more than one step playing at a time.
    for (auto& [id, list] : steps)
      for (HandStep* s : list)
        if (s->isActiveAndPlaying) return s;
    // Null means that nothing plays, as after the last step or a failed one.
    return nullptr;
  }
  // Ends the current step and runs one frame, so the level has moved on before the caller looks
  // again. The assertion leaves only this helper, not the calling test.
  void FinishPlaying(bool isFail = false) {
    HandStep* step = Playing();
    ASSERT_NE(step, nullptr);
    step->Finish(isFail);
    RunFrames(1);
  }

  std::shared_ptr<StateAtAdBackend> adBackend;
  std::shared_ptr<game::MiniGameLevel> level;
  game::MiniGameLevelController* controller = nullptr;
  game::MiniGameLevelHandler* handler = nullptr;
  // Keyed by mini-game id, so mini-game 2 has one pair of steps although the order plays it twice.
  std::map<int, std::vector<HandStep*>> steps;
  // Pairs of mini-game id and position in the order: the order 2, 1, 2 gives (2, 0), (1, 1), (2,
  // 2).
  std::vector<std::pair<int, int>> started;
  // One entry for each end of the level, true when it failed.
  std::vector<bool> levelEnds;
};

// Three entries of two steps each make six finishes, with a new mini-game starting after the
// second and the fourth.
TEST_F(MiniGameFrameworkTest, TheOrderTwoOneTwoPlaysEveryStepAndWinsTheRun) {
  BuildLevel();
  ASSERT_EQ(started, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(Playing(), steps[2][0]);
  EXPECT_FALSE(steps[2][1]->enabled()) << "all steps but the first wait disabled";
  EXPECT_EQ(Playing()->ResolvedHeaderText(), "Game 2");
  FinishPlaying();
  EXPECT_EQ(Playing(), steps[2][1]);
  EXPECT_EQ(Playing()->ResolvedHeaderText(), "Own header");
  FinishPlaying();
  EXPECT_EQ(started.back(), std::make_pair(1, 1));
  FinishPlaying();
  FinishPlaying();
  EXPECT_EQ(started.back(), std::make_pair(2, 2)) << "the same mini-game again";
  // The same step object plays at positions 0 and 2 of the order, hence two starts.
  EXPECT_EQ(steps[2][0]->started, 2);
  FinishPlaying();
  FinishPlaying();
  EXPECT_EQ(Playing(), nullptr);
  EXPECT_TRUE(levelEnds.empty()) << "the result shows for a moment first";
  // Longer than the result hold of 0.5 seconds, so the level's end has been reported by now.
  RunFor(0.6);
  EXPECT_EQ(levelEnds, std::vector<bool>{false});
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Won);
  EXPECT_EQ(presenter->levelCompleteCount, 1);
  EXPECT_EQ(Game()->GamesStarted(), 1) << "the handed-over run is not started twice";
}

TEST_F(MiniGameFrameworkTest, AFailedStepEndsTheLevelAsAFailedRun) {
  BuildLevel();
  FinishPlaying(true);
  EXPECT_EQ(Playing(), nullptr) << "no further step";
  RunFor(0.6);
  EXPECT_EQ(levelEnds, std::vector<bool>{true});
  EXPECT_EQ(started.size(), 1u) << "no further mini-game";
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Failed);
  EXPECT_EQ(presenter->levelFailCount, 1);
}

TEST_F(MiniGameFrameworkTest, PlayingAgainRestartsTheLevelFromItsFirstMiniGame) {
  BuildLevel();
  FinishPlaying();
  FinishPlaying(); // into mini-game 1
  HandStep* before = Playing();
  ASSERT_EQ(before, steps[1][0]);
  // Setting the state to Playing is what restarts the level here; no frame has to run before the
  // first step plays again.
  Game()->SetCurrentGameState(game::GameState::Playing);
  EXPECT_FALSE(before->isActiveAndPlaying) << "what played is stopped";
  EXPECT_EQ(started.back(), std::make_pair(2, 0));
  EXPECT_EQ(Playing(), steps[2][0]);
  before->Finish(false); // too late: it no longer counts
  EXPECT_EQ(Playing(), steps[2][0]);
}

TEST_F(MiniGameFrameworkTest, GettingTheHandlerBeforeRegistrationWarns) {
  // Asked before BuildLevel, so the controller has no handler yet: the call gives null and logs a
  // warning. The same call succeeds once the level is active.
  EXPECT_EQ(controller->GetLevelHandler<game::MiniGameLevelHandler>(), nullptr);
  EXPECT_TRUE(log.Contains("Level handler is not registered yet!"));
  BuildLevel();
  EXPECT_EQ(controller->GetLevelHandler<game::MiniGameLevelHandler>(), handler);
}

// The last step's ad is asked for after the mini-game's, which that step's end set off.
const std::vector<std::string> kAllAds = {"stepcompleted_interstitial", "minigamecompleted_interstitial",
                                          "stepcompleted_interstitial", "levelcompleted_interstitial"};

struct AdCase {
  const char* name;
  int storyIndex;
  bool inFirstLevel;
  std::vector<std::string> placements;
};

// Takes over the level and its helpers, and adds the ad settings and the story position as
// parameters.
class MiniGameAdsTest : public MiniGameFrameworkTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(MiniGameAdsTest, StepAndMiniGameAdsSkipTheFirstStoryTheLevelAdComesAfterTheResult) {
  auto& s = game::PelnoFramework::MutableSettings();
  s.hasAdOnStepComplete = s.hasAdOnMiniGameComplete = s.hasAdOnLevelComplete = true;
  s.hasAdInFirstLevel = GetParam().inFirstLevel;
  levels->SetCurrentStoryIndex(GetParam().storyIndex);
  // One mini-game of two steps is enough for each kind of ad: two step ads, one mini-game ad and
  // one level ad make the four entries of kAllAds.
  level->miniGameOrder = {1};
  BuildLevel();
  FinishPlaying();
  FinishPlaying();
  RunFor(0.6);
  std::vector<std::string> placements;
  for (const auto& r : adBackend->requests) placements.push_back(r.placement);
  EXPECT_EQ(placements, GetParam().placements);
  // Guards the call to back(), which must not be made on an empty vector.
  ASSERT_FALSE(adBackend->states.empty());
  EXPECT_EQ(adBackend->states.back(), game::GameState::Won) << "the run is won before the level's ad";
}

// Story index 0 without permission leaves only the level's ad. Permission for the first level, or
// story index 1, brings all four.
INSTANTIATE_TEST_SUITE_P(MiniGames, MiniGameAdsTest,
                         ::testing::Values(AdCase{"FirstStory", 0, false, {"levelcompleted_interstitial"}},
                                           AdCase{"FirstStoryAllowed", 0, true, kAllAds},
                                           AdCase{"LaterStory", 1, false, kAllAds}),
                         [](const auto& info) { return info.param.name; });

} // namespace
