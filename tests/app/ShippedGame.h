#pragma once
// The shipped game started headless through its boot scene, as the program
// starts it, with a fresh save folder of the test's own; optionally on a
// copy of the content folder that the test may edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/core/AutoplayBot.h"
#include "app/core/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/LSEventService.h"
#include "support/TestFolder.h"

namespace app_tests {

class ShippedGame : public ::testing::Test {
protected:
  explicit ShippedGame(bool copyContent = false) {
    root = testing_support::FreshTestFolder("streamer_game_");
    content = std::filesystem::path(STREAMER_SOURCE_DIR) / "content";
    if (copyContent) {
      std::filesystem::copy(content, root / "content", std::filesystem::copy_options::recursive);
      content = root / "content";
    }
    eng::EngineConfig config;
    config.contentRoot = content.string();
    config.waitForLoads = true;
    engine = std::make_unique<eng::Engine>(config);
    app::PreparePlayerData((root / "data").string(), false, false);
    eng::Random::InitState(1);
    engine->scenes().LoadBuildList();
    engine->scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
  }
  ~ShippedGame() override {
    eng::Time::SetTimeScale(1);
    engine.reset();
    game::SaveService::SetDataFolder("");
    game::PelnoFramework::SetDataFolder("");
    std::filesystem::remove_all(root);
  }

  // Runs frames until `done` (checked before each frame) or `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && !engine->quitRequested(); ++i) {
      if (done()) return true;
      engine->Frame(eng::Engine::kFixedStep);
    }
    return done();
  }
  static game::GameState State() { return game::Pelno::FindService<game::GameService>()->CurrentGameState(); }
  // The events the running story waits on, outermost first.
  static std::vector<std::shared_ptr<game::ScripableObjectEvent>> OpenEvents() {
    auto* events = game::Pelno::FindService<game::LSEventService>();
    return events ? events->OpenEvents() : std::vector<std::shared_ptr<game::ScripableObjectEvent>>{};
  }
  // Lets the bot go live and stops it once the story waits on its first step.
  void GoLive() {
    app::AutoplayBot bot(*engine, 1);
    ASSERT_TRUE(RunUntil([] { return !OpenEvents().empty() && State() == game::GameState::Playing; }));
  }

  std::filesystem::path root, content;
  eng::LogCapture log;
  std::unique_ptr<eng::Engine> engine;
};

} // namespace app_tests
