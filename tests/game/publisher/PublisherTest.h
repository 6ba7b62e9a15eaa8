#pragma once
// A fresh engine and a fresh publisher layer for every test: default
// settings, its own empty data folder (removed afterwards), a scripted ad
// back end the test can read, and no consent answer.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/publisher/PelnoFramework.h"
#include "game/publisher/ScriptedAdBackend.h"
#include "support/EngineTest.h"

namespace publisher_test {

class PublisherTest : public testing_support::EngineTest {
protected:
  PublisherTest() {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
        ("pelno_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    console = eng::Log::ConsoleEnabled();
    eng::Log::SetConsoleEnabled(false); // the capture still sees every line
    game::PelnoFramework::SetDataFolder(folder.string());
    ads = std::make_shared<game::ScriptedAdBackend>();
    game::PelnoFramework::SetAdBackend(ads);
  }
  ~PublisherTest() override {
    eng::Log::SetConsoleEnabled(console);
    game::PelnoFramework::SetDataFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  game::PelnoFrameworkSettings& settings() { return game::PelnoFramework::MutableSettings(); }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(folder / name); }

  std::filesystem::path folder;
  bool console = true;
  std::shared_ptr<game::ScriptedAdBackend> ads;
};

} // namespace publisher_test
