// streamer: the game. Opens the window, or with --headless runs the same
// frames with no window, GPU or sound device.
#include <fmt/format.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/core/AppOptions.h"
#include "app/core/AutoplayBot.h"
#include "app/core/ContentWatcher.h"
#include "app/core/CoverageRun.h"
#include "app/core/DeveloperOptions.h"
#include "app/core/DeveloperPanel.h"
#include "app/core/HeadlessDriver.h"
#include "app/core/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/SaveService.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/PelnoFrameworkHandler.h"
#ifdef STREAMER_HAS_WINDOW
#include "engine/platform/RunWindowed.h"
#endif

namespace {

constexpr const char* kBootScene = "scenes/PelnoMainScene.json";
constexpr const char* kDemoScene = "scenes/Demo.json";
constexpr std::int64_t kHeadlessFrameLimit = 60 * 60 * 30; // 30 minutes of game at 60 Hz

#ifdef STREAMER_HAS_WINDOW
// A window needs a display; without one the game runs headless.
bool HasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}
#endif

std::string FirstScene(eng::Engine& engine, const app::AppOptions& options) {
  if (!options.scene.empty()) return options.scene;
  if (engine.assets().Exists(kBootScene)) return kBootScene;
  return kDemoScene;
}

int RunHeadless(eng::Engine& engine, const app::AppOptions& options) {
  std::unique_ptr<app::ContentWatcher> watcher;
  if (options.watch) watcher = std::make_unique<app::ContentWatcher>(engine);
  std::unique_ptr<app::AutoplayBot> bot;
  if (options.autoplay) bot = std::make_unique<app::AutoplayBot>(engine, options.stories, options.failMiniGames);
  app::HeadlessDriver driver(engine);
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock(); // every thread's processor time
  const auto result = driver.Run(options.frames > 0 ? options.frames : kHeadlessFrameLimit);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  eng::Log::Info(
      fmt::format("Headless run: {} frames, {:.2f} s of game time in {:.2f} s ({:.0f} game seconds a second), {}",
                  result.frames, result.gameSeconds, wall, wall > 0 ? result.gameSeconds / wall : 0.0,
                  result.quit ? "the game quit" : "frame limit reached"));
  eng::Log::Info(fmt::format("Headless speed: {:.0f} game seconds per processor second ({:.2f} s of processor time)",
                             cpu > 0 ? result.gameSeconds / cpu : 0.0, cpu));
  if (bot) {
    const std::string& miniGames = bot->miniGameResults();
    eng::Log::Info(fmt::format("Autoplay: {} of {} stories played, {} won; mini-games {} won, {} failed{}",
                               bot->storiesPlayed(), options.stories, bot->storiesWon(), bot->miniGamesWon(),
                               bot->miniGamesFailed(), miniGames.empty() ? "" : " (" + miniGames + ")"));
    return bot->storiesPlayed() == options.stories ? 0 : 1;
  }
  return 0;
}

#ifdef STREAMER_HAS_WINDOW
int RunWindow(eng::Engine& engine, const app::AppOptions& options) {
  // With --autoplay the bot plays in the window too: a demo to watch, and
  // screenshots of any moment of a story.
  std::unique_ptr<app::AutoplayBot> bot;
  if (options.autoplay) bot = std::make_unique<app::AutoplayBot>(engine, options.stories, options.failMiniGames);
  // Developer tools: the panel (F1) and hot reload, whose notices show on the panel's strip.
  std::unique_ptr<app::DeveloperPanel> panel;
  if (options.dev || options.watch) panel = std::make_unique<app::DeveloperPanel>(engine, options.dev);
  std::unique_ptr<app::ContentWatcher> watcher;
  if (options.watch) {
    watcher = std::make_unique<app::ContentWatcher>(engine);
    watcher->onNotice = [&panel](const std::string& notice) { panel->ShowNotice(notice); };
  }
  eng::WindowOptions window;
  window.dataFolder = options.dataDir;
  window.screenshotPath = options.screenshot;
  window.frames = options.frames;
  window.frameStatsPath = options.frameStats;
  return eng::RunWindowed(engine, window);
}
#endif

// One start of the game, until it quits.
int RunGame(app::AppOptions& options) {
  eng::EngineConfig config;
  config.contentRoot = app::FindContentDir(options.contentDir);
  config.waitForLoads = options.headless || !options.screenshot.empty();
  eng::Engine engine(config);
  eng::Random::InitState(options.seed.value_or(static_cast<unsigned>(std::time(nullptr))));
  // One folder holds everything of the player's: the save, the publisher's files.
  options.dataDir = app::PreparePlayerData(options.dataDir, options.analyticsConsent, !options.headless);
  // Headless frames run far ahead of the clock: the start-up wait for the
  // remote configuration counts real seconds, so a fetch has its time.
  game::PelnoFrameworkHandler::TimeStartUpByWallClock(options.headless);

  if (!engine.scenes().LoadBuildList()) {
    eng::Log::Error(fmt::format("No playable content in '{}'", config.contentRoot));
    return 1;
  }
  const std::string first = FirstScene(engine, options);
  auto load = engine.scenes().LoadSceneAsync(first);
  load->OnCompleted([first](eng::LoadOperation& op) {
    if (op.failed()) eng::Log::Error(fmt::format("The first scene '{}' could not be loaded", first));
    else eng::Log::Info(fmt::format("Loaded scene '{}'", op.scene()->name()));
  });
#ifdef STREAMER_HAS_WINDOW
  if (!options.headless) return RunWindow(engine, options);
#endif
  return RunHeadless(engine, options);
}

} // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
#ifdef STREAMER_HAS_WINDOW
  const bool canOpenWindow = HasDisplay() || !options.screenshot.empty();
#else
  const bool canOpenWindow = false;
  if (!options.screenshot.empty()) {
    eng::Log::Error("This build has no window, so it cannot take screenshots");
    return 1;
  }
#endif
  if (!options.headless && !canOpenWindow) {
    // Nobody could play without a screen: let the bot show the game instead.
    eng::Log::Info("No display found: running headless, played by the autoplay bot");
    options.headless = true;
    options.autoplay = true;
    options.watch = false; // nobody edits content under a bot's demo
  }

  if (!options.coverage.empty()) {
    app::CoverageOptions coverage;
    coverage.contentDir = app::FindContentDir(options.contentDir);
    coverage.firstSeed = options.firstSeed;
    coverage.lastSeed = options.lastSeed;
    coverage.dataDir = options.dataDir;
    return app::RunCoverage(coverage, options.coverage);
  }

  // Clearing the save (a developer option) ends the game; it then starts again from a fresh save.
  int exitCode = 0;
  do {
    exitCode = RunGame(options);
  } while (app::DeveloperOptions::FinishSession());
  return exitCode;
}
