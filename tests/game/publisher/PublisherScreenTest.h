#pragma once
// The publisher's screens on the shipped content: a fresh publisher layer
// and save folder for every test (an empty data folder, removed afterwards),
// engines reading STREAMER_SOURCE_DIR "/content", and helpers to put a
// shipped template on screen, to boot the shipped game as the program does,
// and to tap an element the way a player would.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/core/SaveService.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/PelnoFrameworkHandler.h"
#include "support/EngineTest.h"

namespace publisher_test {

class PublisherScreenTest : public ::testing::Test {
protected:
  PublisherScreenTest() {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
        ("pelno_screen_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    console = eng::Log::ConsoleEnabled();
    eng::Log::SetConsoleEnabled(false);
    StartProcess();
  }
  ~PublisherScreenTest() override {
    game::ConsentPopup::SetPlayerPresent(false);
    game::PelnoFramework::SetDataFolder("");
    game::SaveService::SetDataFolder("");
    eng::Log::SetConsoleEnabled(console);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  static eng::EngineConfig ShippedContent() { return testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"); }

  // The program's start, on the same data folder; the publisher layer is
  // fresh in every engine's run.
  void StartProcess() {
    eng::Random::InitState(12345);
    game::PelnoFramework::SetDataFolder(folder.string());
    game::SaveService::SetDataFolder(folder.string());
  }

  // A shipped template, made on the active scene; loading it logs no error.
  template <class T> T* Spawn(const char* path) {
    auto original = eng::Engine::Current().assets().LoadTemplate(path);
    EXPECT_TRUE(original) << path;
    if (!original) return nullptr;
    eng::SceneObject* made = eng::Instantiate(*original);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << path;
    return made ? made->GetComponent<T>() : nullptr;
  }

  // Loads the shipped boot scene as the program does and runs frames until
  // `until` holds (at most `frameLimit`); false if it never did.
  static bool BootUntil(eng::Engine& engine, const std::function<bool()>& until, int frameLimit = 900) {
    engine.Module<eng::EventSystem>(); // the window's touches go through it
    if (!engine.scenes().LoadBuildList()) return false;
    engine.scenes().LoadScene("PelnoMainScene");
    for (int frame = 0; frame < frameLimit; ++frame) {
      if (until()) return true;
      engine.RunFrames(1);
    }
    return until();
  }
  static bool GameStarted() {
    auto* handler = game::PelnoFrameworkHandler::Instance();
    return handler && handler->ready();
  }

  // A player's tap on the centre of the element at a scene path.
  static void Tap(eng::Engine& engine, const std::string& path) {
    engine.Module<eng::Input>().script().TapObject(path);
    engine.RunFrames(3);
  }

  std::filesystem::path folder;
  bool console = true;
  eng::LogCapture log;
};

} // namespace publisher_test
