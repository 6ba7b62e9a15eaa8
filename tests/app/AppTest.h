#pragma once
// The shipped game run in the test's process as the program runs it: through
// the boot scene, in a fresh data folder of the test's own, with fixed frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/core/AutoplayBot.h"
#include "app/core/HeadlessDriver.h"
#include "app/core/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/SaveService.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"
#include "support/TestFolder.h"

namespace app_tests {

class AppTest : public ::testing::Test {
protected:
  AppTest() : dataDir(testing_support::FreshTestFolder("app-")) {
    eng::Log::SetConsoleEnabled(false);
    game::SaveService::SetDataFolder(dataDir.string());
    game::PelnoFramework::SetDataFolder(dataDir.string());
    eng::Random::InitState(1);
  }
  ~AppTest() override {
    game::ConsentPopup::SetPlayerPresent(false);
    game::SaveService::SetDataFolder("");
    game::PelnoFramework::SetDataFolder("");
    eng::Log::SetConsoleEnabled(true);
  }

  static eng::EngineConfig Config() {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    return config;
  }
  static void Boot(eng::Engine& engine) {
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dataDir / name, std::ios::binary) << bytes;
  }

  std::filesystem::path dataDir;
  eng::LogCapture log;
};

} // namespace app_tests
