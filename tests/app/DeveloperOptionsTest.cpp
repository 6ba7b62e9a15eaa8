// Every developer option on the shipped game, headless: each does what it
// says it did, and one that cannot act says why and changes nothing.
#include "ShippedGame.h"
#include "app/core/DeveloperOptions.h"
#include "game/economy/CurrencyService.h"
#include "game/levels/LevelService.h"
#include "game/stream/LSService.h"

namespace {

using game::GameState;
using game::Pelno;

class DeveloperOptionsTest : public app_tests::ShippedGame {
protected:
  DeveloperOptionsTest() { options = std::make_unique<app::DeveloperOptions>(*engine); }

  static game::LevelService* Levels() { return Pelno::FindService<game::LevelService>(); }
  static bool AtHome() {
    auto* game = Pelno::FindService<game::GameService>();
    return game && game->CurrentGameState() == GameState::Ready && Levels() && Levels()->HasCurrentStory();
  }

  std::unique_ptr<app::DeveloperOptions> options;
};

TEST_F(DeveloperOptionsTest, StoryOptionsEndSkipAndJumpTheRunningStory) {
  using Options = app::DeveloperOptions;
  const struct {
    const char* name;
    std::function<std::string(Options&)> option;
    std::string says;
    std::function<bool()> did;
  } cases[] = {
      {"win", &Options::WinStory, "Story won", [] { return State() == GameState::Won; }},
      {"fail", &Options::FailStory, "Story failed", [] { return State() == GameState::Failed; }},
      {"skip", &Options::SkipStory, "Story 'first_stream' skipped; story index 1 comes next",
       [] { return State() == GameState::Skipped && Pelno::FindService<game::GameService>()->GamesSkipped() == 1; }},
      {"jump", [](Options& o) { return o.JumpToEvent("room_tour"); }, "Jumped to event 'room_tour'",
       [] { return OpenEvents().back()->eventId == "room_tour"; }},
      {"jump nowhere", [](Options& o) { return o.JumpToEvent("nope"); }, "Story 'first_stream' has no event 'nope'",
       [] { return State() == GameState::Playing; }},
  };
  ASSERT_TRUE(RunUntil(AtHome)); // the first story of a fresh save is first_stream
  EXPECT_EQ(options->WinStory(), "No story is running") << "nothing runs at home";
  EXPECT_EQ(State(), GameState::Ready);
  for (const auto& c : cases) {
    GoLive();
    EXPECT_EQ(c.option(*options), c.says) << c.name;
    EXPECT_TRUE(c.did()) << c.name;
    // Back home for the next case, as the game does after a story.
    options->SetStoryIndex(0);
    ASSERT_TRUE(RunUntil(AtHome)) << c.name;
  }
  const auto events = options->CurrentStoryEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "room_tour"), events.end());
}

// A run started at a result pop-up ends as the story's answers leading to
// it agree: the warm start's last pop-up wins, stage fright fails.
TEST_F(DeveloperOptionsTest, AJumpedToResultEndsTheStoryAsItsAnswersWould) {
  const struct {
    const char* event;
    GameState ends;
  } cases[] = {{"great_start", GameState::Won}, {"stage_fright", GameState::Failed}};
  ASSERT_TRUE(RunUntil(AtHome));
  for (const auto& c : cases) {
    GoLive();
    EXPECT_EQ(options->JumpToEvent(c.event), std::string("Jumped to event '") + c.event + "'");
    {
      app::AutoplayBot bot(*engine, 1); // closes the pop-up with its Done button
      EXPECT_TRUE(RunUntil([] { return State() == GameState::Won || State() == GameState::Failed; })) << c.event;
    }
    EXPECT_EQ(State(), c.ends) << c.event;
    options->SetStoryIndex(0);
    ASSERT_TRUE(RunUntil(AtHome)) << c.event;
  }
}

TEST_F(DeveloperOptionsTest, GameOptionsSetWhatTheySay) {
  ASSERT_TRUE(RunUntil(AtHome));
  RunUntil([] { return false; }, 10); // the starting coins are granted a few frames in
  EXPECT_EQ(options->SetGameState(GameState::RoomUpgrade), "Game state RoomUpgrade");
  EXPECT_EQ(State(), GameState::RoomUpgrade);
  options->SetGameState(GameState::Ready);

  EXPECT_EQ(options->SetTimeScale(2.5f), "Time scale 2.5x");
  EXPECT_EQ(eng::Time::timeScale(), 2.5f);
  options->SetTimeScale(1);

  EXPECT_EQ(options->SetCurrency(1234), "Currency 1,234");
  EXPECT_EQ(Pelno::FindService<game::CurrencyService>()->GetCurrency(0)->Currency(), 1234);

  EXPECT_EQ(options->SetStreamNumbers(0.5f, 0.25f, 1200), "Happiness 0.50, watcher pleasure 0.25, watchers 1,200");
  const auto& stream = Pelno::FindService<game::LSService>()->GetLiveStreamData();
  EXPECT_EQ(stream.happinessValue(), 0.5f);
  EXPECT_EQ(stream.watcherPleasure(), 0.25f);
  EXPECT_EQ(stream.watcherCount(), 1200);

  const eng::Ref<game::LevelService> before = Levels();
  EXPECT_EQ(options->SetStoryIndex(3), "Story index 3; the game scene reloads");
  ASSERT_TRUE(RunUntil([&] { return !before && AtHome(); })) << "a new game scene";
  EXPECT_EQ(Levels()->CurrentStoryIndex(), 3);
  EXPECT_EQ(Levels()->CurrentStoryID(), "hot_sauce_dare"); // the fourth story of the default setup

  EXPECT_EQ(options->ShowTestInterstitial(), "Showing a test interstitial");
  EXPECT_EQ(options->ShowTestRewardedVideo(), "Showing a test rewarded video");
  ASSERT_TRUE(
      RunUntil([&] { return log.Contains("Test rewarded video") && log.Contains("Test interstitial closed"); }));
}

TEST_F(DeveloperOptionsTest, ClearingTheSaveEndsTheSessionAndStartsFresh) {
  ASSERT_TRUE(RunUntil(AtHome));
  options->SetStoryIndex(2);
  EXPECT_FALSE(app::DeveloperOptions::FinishSession()) << "nothing asked for a fresh save yet";
  EXPECT_EQ(options->ClearSave(), "The save is deleted once the game has shut down; it then starts from a fresh save");
  EXPECT_TRUE(engine->quitRequested());
  engine.reset(); // shutting down writes the save one last time
  ASSERT_TRUE(game::SaveService::HasSave());
  EXPECT_TRUE(app::DeveloperOptions::FinishSession());
  EXPECT_FALSE(game::SaveService::HasSave());
  EXPECT_FALSE(app::DeveloperOptions::FinishSession()) << "once";
}

} // namespace
