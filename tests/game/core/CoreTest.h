#pragma once
// A fresh engine with the game's registry state, a private data folder for
// the save file, and helpers to build services in code.
#include <filesystem>
#include <fstream>
#include <string>

#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/core/SaveService.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace game_tests {

class CoreTest : public testing_support::EngineTest {
protected:
  CoreTest() {
    dataDir = testing_support::FreshTestFolder("streamer_core_");
    game::SaveService::SetDataFolder(dataDir.string());
    eng::Log::SetConsoleEnabled(false);
    game::Pelno::SetSettings(engine.assets().Load<game::PelnoSettings>("game/resources/PelnoSettings.json"));
  }
  ~CoreTest() override {
    game::SaveService::FinishWrites();
    std::filesystem::remove_all(dataDir);
  }

  // Settings with the given save format, as the build's asset would give.
  void UseFormat(game::SaveFormat format) {
    auto settings = std::make_shared<game::PelnoSettings>();
    settings->saveFormat = format;
    game::Pelno::SetSettings(settings);
  }

  // A component on its own new object, created (hooks run) at once.
  template <class T> T* Add(const char* name = nullptr) {
    return Make(name ? name : T::kTypeName)->template AddComponent<T>();
  }
  game::SaveService* Save() { return game::Pelno::GetService<game::SaveService>(); }

  std::string SavePath() const { return (dataDir / "Save.dat").string(); }
  std::string ReadText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteText(const std::string& path, const std::string& text) const {
    std::ofstream(path, std::ios::binary) << text;
  }
  int CountContaining(const std::string& text) const {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }

  std::filesystem::path dataDir;
};

} // namespace game_tests
