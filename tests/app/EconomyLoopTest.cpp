// The loop between stories, headless as the program runs it: a won story
// pays its coins into the save, the bot buys a room upgrade with them, and
// the next start of the game shows the bought object in its slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/core/AutoplayBot.h"
#include "app/core/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/economy/UpgradeableObjectHandler.h"
#include "game/publisher/PelnoFramework.h"
#include "support/TestFolder.h"

namespace {

constexpr const char* kCoinsKey = "com.pelnogames.halvora_coins_CurrencyKey";
constexpr double kStartingCoins = 50, kWinCoins = 100; // content/economy/Economy.json
constexpr unsigned kWinningSeed = 2;                   // the bot wins the first story with it

class EconomyLoopTest : public ::testing::Test {
protected:
  EconomyLoopTest() {
    dataDir = testing_support::FreshTestFolder("streamer_loop_");
    game::SaveService::SetDataFolder(dataDir.string());
    game::PelnoFramework::SetDataFolder(dataDir.string());
  }
  ~EconomyLoopTest() override {
    game::SaveService::SetDataFolder("");
    game::PelnoFramework::SetDataFolder("");
    std::filesystem::remove_all(dataDir);
  }

  static eng::EngineConfig Config() {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    return config;
  }

  nlohmann::json ReadSave() const {
    std::ifstream in(dataDir / "Save.dat");
    return nlohmann::json::parse(in);
  }

  // What the log says the story paid and the bot bought.
  double StoryCoins() const {
    double sum = 0;
    for (const auto& line : log.Lines())
      if (line.text.rfind("Currency Added ", 0) == 0) sum += std::stod(line.text.substr(15));
    return sum;
  }
  std::pair<std::string, double> Bought() const {
    const std::regex bought("bought '(.+)' for (.+) coins");
    std::smatch m;
    for (const auto& line : log.Lines())
      if (std::regex_match(line.text, m, bought)) return {m[1], std::stod(m[2])};
    return {};
  }

  std::filesystem::path dataDir;
  eng::LogCapture log;
};

TEST_F(EconomyLoopTest, AWinPaysTheBotBuysAndTheNextStartShowsTheBoughtObject) {
  eng::Random::InitState(kWinningSeed);
  {
    eng::Engine engine(Config());
    game::PelnoFramework::AnswerConsent(false); // kept in the data folder for the next start too
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    app::AutoplayBot bot(engine, 1);
    EXPECT_TRUE(app::HeadlessDriver(engine).Run(60 * 60 * 3).quit);
    ASSERT_EQ(bot.storiesWon(), 1);
    EXPECT_EQ(bot.upgradesBought(), 1);
  }
  const auto [object, price] = Bought();
  ASSERT_FALSE(object.empty());
  EXPECT_GT(StoryCoins(), 0); // the story itself pays too
  auto save = ReadSave();
  EXPECT_EQ(save[kCoinsKey]["double"], kStartingCoins + StoryCoins() + kWinCoins - price);
  const std::string prefix = "com.pelnogames.halvora.upgradeableobjects." + object;
  EXPECT_EQ(save[prefix + ".isunlocked"]["bool"], true);
  EXPECT_EQ(save[prefix + ".isactive"]["bool"], true);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

  // The next start: the room stands up with the bought object in its slot.
  eng::Engine engine(Config());
  ASSERT_TRUE(engine.scenes().LoadBuildList());
  engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
  app::HeadlessDriver(engine).Run(60 * 5);
  auto* upgrades = game::Pelno::FindService<game::UpgradeController>();
  ASSERT_NE(upgrades, nullptr);
  std::vector<std::string> shown;
  for (auto* slot : upgrades->UpgradeableObjectControllers())
    if (auto* active = slot->ActiveObjectHandler()) shown.push_back(active->ObjectID());
  EXPECT_NE(std::find(shown.begin(), shown.end(), object), shown.end()) << object;
  EXPECT_EQ(shown.size(), 6u);
}

} // namespace
