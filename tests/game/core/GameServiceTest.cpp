/*
 * Drives GameService through starting, winning, failing, skipping, pausing and scene unloads, with
 * the real SaveService and DataService and a fake level service. Two records show what happened:
 * states collects what OnGameStateChanged raises, and Reports() cuts the publisher's story lines
 * out of the log. Tests compare these with the service's counters and the fake's story index,
 * which a win or a skip moves on and a fail leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTest.h"
#include "game/core/DataService.h"
#include "game/core/GameService.h"
#include "game/core/ILevelService.h"
#include "game/publisher/PelnoLog.h"

using game::GameState;

namespace {

// A level service with one current story and a saved index.
class FakeLevelService : public game::BaseService<FakeLevelService>, public game::ILevelService {
public:
  ENG_TYPE(FakeLevelService)
  bool hasStory = true;
  int currentStoryIndex = 4;
  // The win test searches the written save file for this key, so the two strings must stay the
  // same.
  SAVED_AS("Pelno.LevelService.CurrentStoryIndex", currentStoryIndex);

  bool HasCurrentStory() const override { return hasStory; }
  int CurrentStoryIndex() const override { return currentStoryIndex; }
  std::string CurrentStoryID() const override { return hasStory ? "story-" + std::to_string(currentStoryIndex) : ""; }
  void AdvanceStoryIndex() override { ++currentStoryIndex; }
};
ENG_REFLECT(FakeLevelService, eng::Component) {}

class GameServiceTest : public game_tests::CoreTest {
protected:
  GameServiceTest() {
    game::PelnoLog::SetLevel(game::PelnoLogLevel::DEBUG);
    // The save service goes in first, so the services added after it can load their saved fields
    // as they register.
    Add<game::SaveService>();
    data = Add<game::DataService>();
    levels = Add<FakeLevelService>();
    service = Add<game::GameService>();
    // Subscribed after registration, so states holds only the changes a test makes itself.
    service->OnGameStateChanged.Subscribe([this](GameState s) { states.push_back(s); });
    // Start-up lines are dropped, so Reports() begins empty.
    log.Clear();
  }

  // The publisher's story reports, in order.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      for (const char* tag : {"OnGameStarted ", "OnGamePlayed "})
        if (auto at = line.text.find(tag); at != std::string::npos) out.push_back(line.text.substr(at));
    return out;
  }

  game::DataService* data = nullptr;
  FakeLevelService* levels = nullptr;
  game::GameService* service = nullptr;
  std::vector<GameState> states;
};

} // namespace

TEST_F(GameServiceTest, RegistrationStartsReady) {
  EXPECT_EQ(service->CurrentGameState(), GameState::Ready);
  EXPECT_FALSE(service->IsGamePlaying());
}

TEST_F(GameServiceTest, StartGameCountsReportsAndClearsTheNewUser) {
  service->StartGame();
  EXPECT_EQ(service->GamesStarted(), 1);
  EXPECT_FALSE(data->IsNewUser());
  EXPECT_TRUE(service->IsGamePlaying());
  EXPECT_EQ(Reports(), std::vector<std::string>{"OnGameStarted 4 story-4"});
}

TEST_F(GameServiceTest, AWinReportsTheStoryThatEndedAndSavesTheAdvancedIndex) {
  service->StartGame();
  service->WinGame();
  EXPECT_TRUE(service->IsGameWon());
  EXPECT_EQ(service->GamesWon(), 1);
  EXPECT_EQ(levels->currentStoryIndex, 5);
  // The index is already 5 here but the report must name story 4, so WinGame has to take the
  // story's details before it advances.
  EXPECT_EQ(Reports().back(), "OnGamePlayed 4 story-4 won");
  // The file written on the change to Won already holds the new index.
  Save()->WaitForWrites();
  const std::string text = ReadText(SavePath());
  // The match includes the line break and indent of the JSON text, so a change of layout fails
  // here even when the value is right.
  EXPECT_NE(text.find("\"Pelno.LevelService.CurrentStoryIndex\": {\n    \"int\": 5"), std::string::npos) << text;
}

TEST_F(GameServiceTest, AFailDoesNotAdvanceSoTheStoryIsOfferedAgain) {
  service->StartGame();
  service->FailGame();
  EXPECT_TRUE(service->IsGameFailed());
  EXPECT_EQ(service->GamesFailed(), 1);
  EXPECT_EQ(levels->currentStoryIndex, 4);
  EXPECT_EQ(Reports().back(), "OnGamePlayed 4 story-4 lost");
}

TEST_F(GameServiceTest, ASkipReportsAStartOnlyWhenNoneWasReported) {
  struct Case {
    const char* name;
    bool playing;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"from Ready", false, {"OnGameStarted 4 story-4", "OnGamePlayed 4 story-4 lost"}},
      {"while playing", true, {"OnGamePlayed 4 story-4 lost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A skip moves the index to 5, so each case goes back to 4 to expect the same story.
    levels->currentStoryIndex = 4;
    service->InitGame();
    if (c.playing) service->StartGame();
    // Drops the start that StartGame reported, so the playing case shows only what SkipGame adds.
    log.Clear();
    service->SkipGame();
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_TRUE(service->IsGameSkipped());
    EXPECT_EQ(levels->currentStoryIndex, 5);
  }
  // One skip per case: InitGame returns to Ready without clearing the totals.
  EXPECT_EQ(service->GamesSkipped(), 2);
}

TEST_F(GameServiceTest, WithoutACurrentStoryTheRunOperationsChangeNothing) {
  levels->hasStory = false;
  service->StartGame();
  service->WinGame();
  service->FailGame();
  service->SkipGame();
  EXPECT_EQ(service->CurrentGameState(), GameState::Ready);
  EXPECT_EQ(service->GamesStarted() + service->GamesWon() + service->GamesFailed() + service->GamesSkipped(), 0);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "StartGame skipped: there is no current story to report."));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GameServiceTest, EverySetRaisesTheEventAfterStoringTheValue) {
  // Reading the state from inside the event would give the old value if it were raised before the
  // store.
  service->OnGameStateChanged.Subscribe([this](GameState s) { EXPECT_EQ(service->CurrentGameState(), s); });
  service->SetCurrentGameState(GameState::RoomUpgrade);
  // Setting the same state again is on purpose: it must raise the event a second time, not be
  // filtered out as no change.
  service->SetCurrentGameState(GameState::RoomUpgrade);
  service->PauseGame();
  service->ResumeGame();
  service->InitGame();
  EXPECT_EQ(states,
            (std::vector<GameState>{GameState::RoomUpgrade, GameState::RoomUpgrade, GameState::Paused,
                                    GameState::Playing, GameState::Ready}));
}

TEST_F(GameServiceTest, UnloadingTheGameSceneReturnsToReady) {
  service->StartGame();
  service->WinGame();
  for (const char* path : {"scenes/Meta.json", "scenes/Initial.json", "scenes/Game.json"}) {
    engine.scenes().UnloadSceneAsync(engine.scenes().CreateScene(path));
    // The unload is asynchronous, so a frame runs before the next scene is made.
    RunFrames(1);
  }
  // Three unloads add two Ready entries: not every path leads to Ready, and the second entry is
  // raised although the state is Ready already.
  EXPECT_EQ(states, (std::vector<GameState>{GameState::Playing, GameState::Won, GameState::Ready, GameState::Ready}));
}
