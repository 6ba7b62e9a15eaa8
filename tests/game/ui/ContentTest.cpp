/*
 * Runs the shipped content in a real engine: UI templates and audio sets are built one by one, and
 * the start-up, win and fail screens are clicked through as a player would. The fixture gives a
 * test its own save folder and a log capture. StartGame then opens the permanent scene, and from
 * there the tests fetch services through Pelno, call Click on real buttons and let RunFor play out
 * the scene changes and popup animations before they look at the result. The last test needs no
 * engine and reads the JSON files directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundService.h"
#include "game/core/DataService.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/senders/SenderDataService.h"
#include "game/ui/CharacterSelectionMenu.h"
#include "game/ui/GamePlayMenu.h"
#include "game/ui/GoLiveButtonHandler.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/LevelCompletePopup.h"
#include "game/ui/LevelFailPopup.h"
#include "game/ui/MenuService.h"
#include "game/ui/PopupService.h"

namespace {

// The shipped content, read from the source tree.
class ContentTest : public ::testing::Test {
protected:
  // The engine is built from Config() in the initialiser list, so the content root is already set
  // when the body asks it for the build list.
  ContentTest() : engine(Config()) {
    // A fixed seed makes the random choices the same from run to run.
    eng::Random::InitState(12345);
    eng::Log::SetConsoleEnabled(false);
    // The test's name is part of the folder name, so two tests of this fixture running at the same
    // time do not share saves.
    dataDir = std::filesystem::path(::testing::TempDir()) /
        ("streamer_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Anything left by a run that broke off is removed first, so the test begins without a save,
    // as on a first run.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // This has to come before a test creates the save service or loads the permanent scene, or the
    // saves would not go to the test's own folder.
    game::SaveService::SetDataFolder(dataDir.string());
    engine.scenes().LoadBuildList();
  }
  ~ContentTest() override {
    // Pending writes are finished before the folder goes, so that no save is still being written
    // while it is removed.
    game::SaveService::FinishWrites();
    std::filesystem::remove_all(dataDir);
  }

  // Static, because it runs in the initialiser list before the engine member exists.
  static eng::EngineConfig Config() {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    return config;
  }
  int Errors() const { return log.Count(eng::LogLevel::Error); }
  // The permanent scene and what it holds for the UI's part of the start-up.
  // The permanent scene, as the boot scene hands over to it.
  void StartGame() {
    engine.scenes().LoadScene("scenes/Permanent.json");
    engine.RunFor(3);
  }

  // Declared ahead of the engine, so it is built before it and destroyed after it, and is there
  // for the engine's whole life.
  eng::LogCapture log;
  eng::Engine engine;
  std::filesystem::path dataDir;
};

TEST_F(ContentTest, EveryUiTemplateAndAudioSetBuildsWithoutErrors) {
  // No scene file is loaded here. The few services the templates lean on are made by hand, which
  // keeps start-up errors out of the count.
  eng::Scene* scene = engine.scenes().CreateScene("Check");
  scene->CreateObject("Pelno")->AddComponent<game::Pelno>();
  scene->CreateObject("Save")->AddComponent<game::SaveService>();
  scene->CreateObject("Game")->AddComponent<game::GameService>();
  scene->CreateObject("Senders")->AddComponent<game::SenderDataService>(); // chat lines name their senders
  for (const char* folder : {"ui", "audio"}) {
    // The walk takes the files directly inside each folder and does not go down into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(engine.assets().root() + "/" + folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // The asset calls take paths relative to the content root, so the path is put together again
      // from the folder and the file name, in the form "ui/Name.json".
      const std::string path = std::string(folder) + "/" + entry.path().filename().string();
      auto json = engine.assets().ReadJson(path);
      ASSERT_TRUE(json) << path;
      // A "type" key at the top level marks a data asset, which is loaded but not instantiated.
      // Files without one are treated as object templates.
      if (json->contains("type")) {
        EXPECT_TRUE(engine.assets().LoadAny(path)) << path; // a data asset (clips)
        continue;
      }
      auto original = engine.assets().LoadTemplate(path);
      ASSERT_TRUE(original) << path;
      EXPECT_TRUE(eng::Instantiate(*original, nullptr)) << path;
      EXPECT_EQ(Errors(), 0) << path;
      for (const auto& line : log.Lines())
        if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
      // Emptied after each template, so the next one starts from zero and an error is reported
      // with the path that caused it.
      log.Clear();
    }
  }
}

TEST_F(ContentTest, FirstRunGoesFromTheCharacterSelectionToTheHomeMenuAndLive) {
  StartGame();
  // Only the permanent scene was asked for, so the game scene being open shows that the start-up
  // went on to it by itself.
  ASSERT_TRUE(engine.scenes().IsOpen("scenes/Game.json"));

  auto* menus = game::Pelno::GetService<game::MenuService>();
  ASSERT_NE(menus, nullptr);
  // The cast gives null for any other kind of menu, so the null check below also proves which menu
  // is showing.
  auto* selection = dynamic_cast<game::CharacterSelectionMenu*>(menus->CurrentMenu());
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->IsVisible());

  selection->maleButton->Click();
  engine.RunFor(1);
  EXPECT_NE(dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()), nullptr);
  EXPECT_TRUE(menus->CurrentMenu()->IsVisible());
  EXPECT_TRUE(game::Pelno::GetService<game::GameService>()->IsCharacterSelected());
  EXPECT_TRUE(game::Pelno::GetService<game::SoundService>()->Has("ButtonTap"));

  auto* home = dynamic_cast<game::HomeMenu*>(menus->CurrentMenu());
  ASSERT_TRUE(home && home->liveButton);
  // liveButton is a handler, so the click goes to the button component it works with.
  home->liveButton->ButtonComponent()->Click();
  engine.RunFor(1);
  EXPECT_NE(dynamic_cast<game::GamePlayMenu*>(menus->CurrentMenu()), nullptr);
  EXPECT_FALSE(home->IsVisible());
  // Nothing was cleared on the way, so an error from any point of the start-up or the two clicks
  // fails the test here.
  for (const auto& line : log.Lines())
    if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
}

TEST_F(ContentTest, PlayingAWonStoryAgainWithoutAVideoReplaysIt) {
  StartGame();
  // With both ad settings off, the popup offers its plain button and no ad comes between the tap
  // and the reload.
  game::PelnoFramework::MutableSettings().hasRewardedOnPlayAgainButton = false;
  game::PelnoFramework::MutableSettings().hasAdOnGameSceneReload = false;
  game::Pelno::GetService<game::LevelService>()->SetCurrentStoryIndex(1); // as a win leaves it
  auto* popup = game::Pelno::GetService<game::PopupService>()->Show<game::LevelCompletePopup>();
  ASSERT_NE(popup, nullptr);
  engine.RunFor(1.5);
  // activeInHierarchy needs the parents to be on as well, so the button can really be tapped. The
  // rewarded one is checked with activeSelf, which shows that the button itself was switched off
  // and not just a parent.
  ASSERT_TRUE(popup->playAgainButton->object().activeInHierarchy());
  EXPECT_FALSE(popup->rewardedPlayAgainButton->object().activeSelf());
  popup->playAgainButton->Click();
  engine.RunFor(3);
  EXPECT_EQ(game::Pelno::GetService<game::SceneService>()->ActiveScenes().front(), "scenes/Game.json");
  // The service is fetched again because the reload replaced the old one. The index went in as 1,
  // so 0 means that playing again stepped back to the story just won.
  EXPECT_EQ(game::Pelno::GetService<game::LevelService>()->CurrentStoryIndex(), 0); // the reloaded service
}

TEST_F(ContentTest, TheWinPopupSaysWhatTheStreamEarned) {
  StartGame();
  // 40 followers before a reward that reaches 100 gives 100 - 40 = 60, the number the popup has to
  // show.
  game::Pelno::GetService<game::DataService>()->SetFollowerCount(40);
  auto* popup = game::Pelno::GetService<game::PopupService>()->Show<game::LevelCompletePopup>();
  ASSERT_NE(popup, nullptr);
  engine.RunFor(1.5);
  ASSERT_TRUE(popup->followersText && popup->currencyText && popup->currencyRow);
  // The first story's reward takes the player to 100 followers.
  EXPECT_EQ(popup->followersText->text(), "+60 followers");
  EXPECT_TRUE(popup->currencyRow->activeInHierarchy()) << "the game scene's economy pays the story";
  // The amount is left open, so the economy can be rebalanced without touching this test. It only
  // has to carry a plus sign and not be zero.
  EXPECT_EQ(popup->currencyText->text().front(), '+');
  EXPECT_NE(popup->currencyText->text(), "+0");
  // The arguments are the counts before and after. A drop from 500 to 400 is shown as 0 and not as
  // a loss, a gain of one takes the singular, and 12345 is shortened to thousands with one
  // decimal.
  EXPECT_EQ(game::LevelCompletePopup::FollowersGainedText(500, 400), "+0 followers");
  EXPECT_EQ(game::LevelCompletePopup::FollowersGainedText(0, 1), "+1 follower");
  EXPECT_EQ(game::LevelCompletePopup::FollowersGainedText(0, 12345), "+12.3k followers");
}

TEST_F(ContentTest, TryingAFailedStoryAgainGoesLiveWithTheSameStory) {
  StartGame();
  // Without a selected character the reloaded scene would open on the character selection.
  game::Pelno::GetService<game::GameService>()->SetIsCharacterSelected(true);
  game::PelnoFramework::MutableSettings().hasAdOnGameSceneReload = false;
  game::Pelno::GetService<game::LevelService>()->SetCurrentStoryIndex(1);
  auto* popup = game::Pelno::GetService<game::PopupService>()->Show<game::LevelFailPopup>();
  ASSERT_NE(popup, nullptr);
  engine.RunFor(1.5);
  ASSERT_TRUE(popup->retryButton && popup->retryButton->object().activeInHierarchy());
  popup->retryButton->Click();
  engine.RunFor(5);
  // Unlike playing a won story again, which goes from 1 to 0, a retry keeps the index at 1.
  EXPECT_EQ(game::Pelno::GetService<game::LevelService>()->CurrentStoryIndex(), 1);
  EXPECT_TRUE(game::Pelno::GetService<game::GameService>()->IsGamePlaying()) << "live again, not at home";
  // The flag is static and so outlives the reload. It must be used up by now, or the next home
  // menu would go live without a tap.
  EXPECT_FALSE(game::HomeMenu::goLiveOnAppear);
}

// Every text of the shipped screens takes its size from the one type scale.
TEST(UiContentTest, EveryTextIsOnTheTypeScale) {
  const std::set<double> scale = {28, 36, 44, 52, 60, 72, 96, 120};
  const std::filesystem::path root = STREAMER_SOURCE_DIR "/content";
  int texts = 0;
  for (const char* folder : {"ui", "economy", "publisher"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      // The last argument turns exceptions off, so a broken file gives a discarded value and the
      // assertion can name it.
      const auto doc = nlohmann::json::parse(in, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << entry.path();
      // Walks the whole document with a stack of pointers in place of recursion. The pointers lead
      // into doc, which must stay alive and unchanged until the stack is empty.
      std::vector<const nlohmann::json*> stack = {&doc};
      while (!stack.empty()) {
        const nlohmann::json& node = *stack.back();
        stack.pop_back();
        if (node.is_object() && node.value("type", "") == "Text" && node.contains("fontSize")) {
          ++texts;
          const double size = node["fontSize"].get<double>();
          // Sizes from 140 up are free: 150 passes without being in the set, while 130 fails.
          EXPECT_TRUE(scale.count(size) || size >= 140) << entry.path().lexically_relative(root) << ": " << size;
        }
        if (node.is_structured())
          for (const auto& child : node) stack.push_back(&child);
      }
    }
  // A wrong root or a renamed key would find no texts and pass without checking anything, so a
  // minimum number is required.
  EXPECT_GT(texts, 50);
}

} // namespace
