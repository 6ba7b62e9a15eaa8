// The shipped game started headless, as the program does: through the boot
// scene, with a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/AutoplayBot.h"
#include "app/core/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/SaveService.h"
#include "game/publisher/PelnoFramework.h"

namespace {

// Gives each test an empty data folder and a fixed random seed, then lets it start the shipped
// game one or more times on that folder. Tests look at the log and at the save file left on disk,
// not at the running services, so the engine has to be gone before the save is read.
class HeadlessStartTest : public ::testing::Test {
protected:
  HeadlessStartTest() {
    // The process id keeps test programs running side by side apart. Ids get reused, so whatever
    // an earlier run left under the same name is removed first.
    dataDir = std::filesystem::temp_directory_path() / ("streamer-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    game::SaveService::SetDataFolder(dataDir.string());
    game::PelnoFramework::SetDataFolder(dataDir.string());
    eng::Random::InitState(1);
  }
  ~HeadlessStartTest() override {
    // The folder settings are static and outlive the fixture, so they are reset before the folder
    // they point to is deleted.
    game::SaveService::SetDataFolder("");
    game::PelnoFramework::SetDataFolder("");
    std::filesystem::remove_all(dataDir);
  }

  // Runs the shipped content for `frames` frames and ends like the program.
  void RunGame(int frames) {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    eng::Engine engine(config);
    // A failed ASSERT returns from this helper only. The calling test goes on and fails again at
    // its own checks.
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    app::HeadlessDriver(engine).Run(frames);
  }

  // Reads the file afresh on each call. A missing or broken save makes the parser throw, which
  // fails the test.
  nlohmann::json ReadSave() const {
    std::ifstream in(dataDir / "Save.dat");
    return nlohmann::json::parse(in);
  }

  std::filesystem::path dataDir;
  // Captures across every start in a test, so one error count covers them all.
  eng::LogCapture log;
};

} // namespace

TEST_F(HeadlessStartTest, FirstStartWritesTheFirstRunDefaults) {
  RunGame(300);
  ASSERT_TRUE(std::filesystem::exists(dataDir / "Save.dat"));
  const auto save = ReadSave();
  // A saved value is an object whose key names its type, such as {"text": "Dizavo"} or {"int": 0},
  // so these checks cover the type as well as the value.
  EXPECT_EQ(save["Pelno.DataService.UserDetails.UserName"], nlohmann::json({{"text", "Dizavo"}}));
  EXPECT_EQ(save["Pelno.GameService.GamesStarted"], nlohmann::json({{"int", 0}}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << log.Lines().front().text;
}

TEST_F(HeadlessStartTest, SecondStartKeepsTheSave) {
  RunGame(300);
  // Same folder and no clean-up in between, so this start finds the save the first one wrote.
  RunGame(300);
  const auto save = ReadSave();
  EXPECT_EQ(save["Pelno.DataService.UserDetails.UserName"], nlohmann::json({{"text", "Dizavo"}}));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "Save.dat.bak"));
}

TEST_F(HeadlessStartTest, AutoplayPlaysStoriesEndToEndAndSavesProgress) {
  eng::EngineConfig config;
  config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
  config.waitForLoads = true;
  int played = 0, won = 0;
  {
    // The bot is made after the engine and so goes first. Its counts are copied out before the
    // scope ends, and the save is read only after the engine has shut down and written it.
    eng::Engine engine(config);
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    app::AutoplayBot bot(engine, 3);
    // The limit is 18,000 frames, five minutes at 60 frames a second. The bot has to finish its
    // three stories and quit before that.
    const auto result = app::HeadlessDriver(engine).Run(60 * 60 * 5);
    EXPECT_TRUE(result.quit);
    played = bot.storiesPlayed();
    won = bot.storiesWon();
  }
  EXPECT_EQ(played, 3);
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const eng::LogLine& l) { return l.text.rfind("story '", 0) == 0; }),
            3);
  const auto save = ReadSave();
  // Each play counts as started, but only a win moves the story index on: three plays with two
  // wins must save 3, 2 and 2.
  EXPECT_EQ(save["Pelno.GameService.GamesStarted"]["int"], 3);
  EXPECT_EQ(save["Pelno.GameService.GamesWon"]["int"], won);
  EXPECT_EQ(save["Pelno.LevelService.CurrentStoryIndex"]["int"], won);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// A run long enough for a first pass wins every story of the shipped set,
// the rewarded one and the three that hand over to a mini-game included.
TEST_F(HeadlessStartTest, AutoplayWinsEveryShippedStoryAndItsMiniGame) {
  std::string miniGames;
  {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    eng::Engine engine(config);
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    app::AutoplayBot bot(engine, 12); // a first pass and its retries
    // 108,000 frames, half an hour of play at 60 frames a second, leaves room for twelve stories.
    EXPECT_TRUE(app::HeadlessDriver(engine).Run(60 * 60 * 30).quit);
    miniGames = bot.miniGameResults();
  }
  std::ifstream setupFile(std::string(STREAMER_SOURCE_DIR) + "/content/story_setups/default.json");
  const nlohmann::json setup = nlohmann::json::parse(setupFile);
  // The stories come from the setup file, so one added there has to be won here too. The expected
  // log line is built from the story's own ID, for example "story 'first_stream': won".
  for (const auto& path : setup.at("stories")) {
    std::ifstream storyFile(std::string(STREAMER_SOURCE_DIR) + "/content/" + path.get<std::string>());
    const std::string won = "story '" + nlohmann::json::parse(storyFile)["storyID"].get<std::string>() + "': won";
    EXPECT_TRUE(log.Contains(won)) << won;
  }
  for (const char* miniGame : {"'cable_fix' won", "'signal_boost' won", "'gift_rain' won"})
    EXPECT_NE(miniGames.find(miniGame), std::string::npos) << miniGames;
  EXPECT_EQ(miniGames.find("failed"), std::string::npos) << miniGames;
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// The bot plays the mini-game a story hands over to with its fingers,
// winning it, or losing it when asked, and says so in the story's line.
TEST_F(HeadlessStartTest, AutoplayWinsOrLosesTheMiniGamesAsAsked) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "--fail-minigames" : "winning");
    // Both rounds share one fixture, so the folder and the seed are set back by hand. Otherwise
    // the losing round would go on from the winning round's save.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    eng::Random::InitState(1);
    // A capture for this round alone. The fixture's log would still hold the first round's lines
    // and spoil the count below.
    eng::LogCapture lines;
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    int won = 0, failed = 0;
    {
      eng::Engine engine(config);
      ASSERT_TRUE(engine.scenes().LoadBuildList());
      engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
      app::AutoplayBot bot(engine, 5, fail);
      EXPECT_TRUE(app::HeadlessDriver(engine).Run(60 * 60 * 10).quit);
      won = bot.miniGamesWon();
      failed = bot.miniGamesFailed();
    }
    const int asked = fail ? failed : won; // a failed one is played again
    EXPECT_GE(asked, 1);
    EXPECT_EQ(fail ? won : failed, 0);
    const std::string expected = std::string("mini-game 'cable_fix' ") + (fail ? "failed" : "won");
    // Every mini-game result the bot counted must show up in a line of the story 'power_cut' with
    // 'cable_fix' in it, so five plays may not reach any other mini-game.
    EXPECT_EQ(std::count_if(lines.Lines().begin(), lines.Lines().end(),
                            [&](const eng::LogLine& l) {
                              return l.text.rfind("story 'power_cut'", 0) == 0 &&
                                  l.text.find(expected) != std::string::npos;
                            }),
              asked);
    EXPECT_EQ(lines.Count(eng::LogLevel::Error), 0);
  }
}
