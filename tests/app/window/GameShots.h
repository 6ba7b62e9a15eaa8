#pragma once
// The shipped game in the window build, as a player sees it: Play starts it
// from a save made for the shot, calls a step after every frame and returns
// the last frame's picture with the canvases drawn. STREAMER_KEEP_SHOTS=FOLDER
// keeps the pictures there, named after the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../engine/render/gl/GlTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RunWindowed.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/room/cameras/CameraService.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/MenuService.h"
#include "support/TestFolder.h"

namespace game_shots {

using gl_test::Picture;
using gl_test::Rgba;
namespace fs = std::filesystem;

struct Shot {
  Picture picture;
  std::vector<eng::UiCanvasDraw> canvases;
  int errors = 0;
};

// A save of a player who chose a streamer and plays on from home.
inline nlohmann::json HomeSave(double coins) {
  nlohmann::json save;
  save["Pelno.GameService.ChracterSelected"] = {{"bool", true}};
  save["Pelno.CurrencyService.IsStartingCurrencyGiven"] = {{"bool", true}};
  save["com.pelnogames.halvora_coins_CurrencyKey"] = {{"double", coins}};
  save["Pelno.DataService.UserDetails.UserName"] = {{"text", "Nova"}};
  save["Pelno.DataService.UserDetails.UserTitle"] = {{"text", "Night Owl"}};
  save["Pelno.DataService.UserDetails.FollowerCount"] = {{"int", 1234}};
  return save;
}

inline game::CameraService* Cameras() { return game::Pelno::FindService<game::CameraService>(); }

inline bool HomeShown() {
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* home = menus ? dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()) : nullptr;
  return home && home->IsVisible();
}

// Starts the game on `save`, calls `step` after every frame and writes the
// last of `frames` frames.
inline Shot Play(const nlohmann::json& save, int frames, const std::function<void()>& step = {}) {
  gl_test::UseHeadlessDrivers();
  const fs::path dir = testing_support::FreshTestFolder("streamer_economy_screens_");
  std::ofstream(dir / "Save.dat") << save.dump(2);
  const std::string png = (dir / "shot.png").string();
  eng::LogCapture log;
  Shot shot;
  {
    game::SaveService::SetDataFolder(dir.string());
    game::PelnoFramework::SetDataFolder(dir.string());
    eng::EngineConfig config;
    config.contentRoot = STREAMER_SOURCE_DIR "/content";
    config.waitForLoads = true;
    eng::Engine engine(config);
    game::PelnoFramework::AnswerConsent(false);
    engine.scenes().LoadBuildList();
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    int hook = step ? engine.AddHook(eng::Phase::Late, step) : -1;
    eng::WindowOptions options;
    options.screenshotPath = png;
    options.frames = frames;
    options.dataFolder = dir.string();
    EXPECT_EQ(eng::RunWindowed(engine, options), 0);
    if (auto* ui = eng::UiSystem::Find()) ui->CollectDraws(shot.canvases);
    if (hook >= 0) engine.RemoveHook(hook);
    game::SaveService::SetDataFolder("");
    game::PelnoFramework::SetDataFolder("");
  }
  shot.errors = log.Count(eng::LogLevel::Error);
  for (const auto& line : log.Lines())
    if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
  if (auto picture = gl_test::LoadPicture(png)) shot.picture = std::move(*picture);
  if (const char* keep = std::getenv("STREAMER_KEEP_SHOTS")) {
    static int count = 0; // one counter for the test program: names stay unique
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::copy_file(png, fs::path(keep) / (std::string(info->name()) + std::to_string(count++) + ".png"),
                  fs::copy_options::overwrite_existing);
  }
  fs::remove_all(dir);
  return shot;
}

} // namespace game_shots
