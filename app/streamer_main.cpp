// streamer: the game. Opens the window, or with --headless runs the same
// frames with no window, GPU or sound device.
#include <fmt/format.h>
#include <algorithm>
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
#include "app/core/RunFolder.h"
#include "app/core/ScriptPlayer.h"
#include "app/core/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StdCompat.h"
#include "game/core/SaveService.h"
#include "game/core/SaveStatus.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/PelnoFrameworkHandler.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef STREAMER_HAS_WINDOW
#include "engine/platform/RunWindowed.h"
#include "engine/render/gl/Renderer.h"
#endif

namespace {

constexpr const char* kBootScene = "scenes/PelnoMainScene.json";
constexpr const char* kDemoScene = "scenes/Demo.json";
constexpr std::int64_t kHeadlessFrameLimit = 60 * 60 * 30; // 30 minutes of game at 60 Hz

#ifdef STREAMER_HAS_WINDOW
// A window needs a display; without one the game runs headless.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  // A web page has its canvas; under Node there is no page.
  if (EM_ASM_INT({ return typeof document != 'undefined'; })) return true;
#endif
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

// What plays the game besides (or instead of) a person: the bot, a script.
struct Players {
  std::unique_ptr<app::AutoplayBot> bot;
  std::unique_ptr<app::ScriptPlayer> script;

  Players(eng::Engine& engine, const app::AppOptions& options, app::InputScript steps) {
    if (options.autoplay) bot = std::make_unique<app::AutoplayBot>(engine, options.stories, options.failMiniGames);
    if (!steps.steps.empty()) script = std::make_unique<app::ScriptPlayer>(engine, std::move(steps));
  }

  // The run's verdict on what they played.
  bool Succeeded(const app::AppOptions& options) const {
    if (script && script->failed()) return false;
    if (!bot) return true;
    const std::string& miniGames = bot->miniGameResults();
    eng::Log::Summary(fmt::format("Autoplay: {} of {} stories played, {} won; mini-games {} won, {} failed{}",
                                  bot->storiesPlayed(), options.stories, bot->storiesWon(), bot->miniGamesWon(),
                                  bot->miniGamesFailed(), miniGames.empty() ? "" : " (" + miniGames + ")"));
    return bot->storiesPlayed() == options.stories;
  }
};

void RunHeadless(eng::Engine& engine, const app::AppOptions& options) {
  std::unique_ptr<app::ContentWatcher> watcher;
  if (options.watch) watcher = std::make_unique<app::ContentWatcher>(engine);
  app::HeadlessDriver driver(engine);
  const auto start = std::chrono::steady_clock::now();
  const auto result = driver.Run(options.frames > 0 ? options.frames : kHeadlessFrameLimit);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The processor time of the whole process so far, every thread's, start-up included.
  const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  eng::Log::Summary(fmt::format(
      "Headless run: {} frames, {:.2f} s of game time in {:.2f} s ({:.0f} game seconds a "
      "second; {:.0f} per processor second, {:.2f} s of processor time), {}",
      result.frames, result.gameSeconds, wall, wall > 0 ? result.gameSeconds / wall : 0.0,
      cpu > 0 ? result.gameSeconds / cpu : 0.0, cpu, result.quit ? "the game quit" : "frame limit reached"));
}

#ifdef STREAMER_HAS_WINDOW
// What the window adds to a run: the developer tools (the panel, F1, and hot
// reload, whose notices show on the panel's strip) and a script's
// screenshots, written once their frame has been drawn.
class WindowTools {
public:
  WindowTools(eng::Engine& engine, const app::AppOptions& options, app::ScriptPlayer* script) : engine_(engine) {
    if (options.dev || options.watch) panel_ = std::make_unique<app::DeveloperPanel>(engine, options.dev);
    if (options.watch) {
      watcher_ = std::make_unique<app::ContentWatcher>(engine);
      watcher_->onNotice = [this](const std::string& notice) { panel_->ShowNotice(notice); };
    }
    if (!script) return;
    script->onScreenshot = [this](const std::string& path) {
      pendingShot_ = path;
      return true;
    };
    shotHook_ = engine.AddHook(eng::Phase::EndOfFrame, [this] {
      if (pendingShot_.empty()) return;
      if (engine_.Module<eng::gl::Renderer>().SaveScreenshot(pendingShot_))
        eng::Log::Summary("Screenshot written to " + pendingShot_);
      else eng::Log::Error("The screenshot " + pendingShot_ + " could not be written");
      pendingShot_.clear();
    });
  }
  ~WindowTools() {
    if (shotHook_) engine_.RemoveHook(shotHook_);
  }
  WindowTools(const WindowTools&) = delete;
  WindowTools& operator=(const WindowTools&) = delete;

private:
  eng::Engine& engine_;
  std::unique_ptr<app::DeveloperPanel> panel_;
  std::unique_ptr<app::ContentWatcher> watcher_;
  std::string pendingShot_;
  int shotHook_ = 0;
};

eng::WindowOptions WindowOptionsOf(const app::AppOptions& options, const std::string& dataFolder) {
  eng::WindowOptions window;
  window.dataFolder = dataFolder;
  window.screenshotPath = options.screenshot;
  if (options.windowWidth > 0) {
    window.width = options.windowWidth;
    window.height = options.windowHeight;
  } else {
    window.fitDisplay = options.screenshot.empty(); // pictures keep the one size tests and tools expect
  }
  window.frames = options.frames;
  if (!options.screenshot.empty() && window.frames <= 0) window.frames = 1;
  window.frameStatsPath = options.frameStats;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // The warmer is this same program (RunWindowed.h).
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && options.screenshot.empty()) window.driverCacheWarmer = {self.string(), "--warm-driver-cache"};
#endif
  return window;
}
#endif

// A run whose save could not be written ends as a failure: progress was lost.
bool SaveKept(const game::SaveStatus& status) {
  if (!status.lastWriteFailed()) return true;
  eng::Log::Error("Progress could not be saved: " + status.writeError());
  return false;
}

eng::EngineConfig ConfigOf(const app::AppOptions& options) {
  eng::EngineConfig config;
  config.contentRoot = app::FindContentDir(options.contentDir);
  config.waitForLoads = options.headless || !options.screenshot.empty();
  return config;
}

// One start of the game: the engine with its first scene loading and who
// plays it, until it quits.
class GameRun {
public:
  GameRun(const app::AppOptions& options, const std::string& dataFolder, app::InputScript steps)
      : options_(options), config_(ConfigOf(options)), engine_(config_) {
    engine_.Module<game::SaveStatus>();
    eng::Random::InitState(options.seed.value_or(static_cast<unsigned>(std::time(nullptr))));
    // The consent question is asked when someone can answer it on screen: a
    // person at the window, the bot, or a script.
    app::PreparePlayerData(dataFolder, options.analyticsConsent,
                           !options.headless || options.autoplay || !steps.steps.empty());
    // Headless frames run far ahead of the clock: the start-up wait for the
    // remote configuration counts real seconds, so a fetch has its time.
    game::PelnoFrameworkHandler::TimeStartUpByWallClock(options.headless);

    if (!engine_.scenes().LoadBuildList()) {
      eng::Log::Error(fmt::format("No playable content in '{}'", config_.contentRoot));
      return;
    }
    const std::string first = FirstScene(engine_, options);
    if (const auto& scenes = engine_.scenes().buildList(); std::ranges::find(scenes, first) == scenes.end()) {
      eng::Log::Error(
          fmt::format("The scene '{}' is not one of the scenes of '{}/build.json'", first, config_.contentRoot));
      return;
    }
    load_ = engine_.scenes().LoadSceneAsync(first);
    load_->OnCompleted([this, first](eng::LoadOperation& op) {
      if (!op.failed()) return eng::Log::Info(fmt::format("Loaded scene '{}'", op.scene()->name()));
      eng::Log::Error(fmt::format("The first scene '{}' could not be loaded", first));
      firstSceneFailed_ = true;
      engine_.Quit();
    });
    players_ = std::make_unique<Players>(engine_, options, std::move(steps));
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool started() const { return players_ != nullptr; }
  eng::Engine& engine() { return engine_; }
  app::ScriptPlayer* script() { return players_->script.get(); }

  // The run's exit code once its frames are over (`code`: theirs).
  int Finish(int code) {
    const bool played = players_->Succeeded(options_);
    const bool saved = SaveKept(engine_.Module<game::SaveStatus>());
    if (code == 0 && (firstSceneFailed_ || !played || !saved)) code = app::kExitFailed;
    return code;
  }

private:
  const app::AppOptions options_;
  eng::EngineConfig config_;
  eng::Engine engine_;
  std::shared_ptr<eng::LoadOperation> load_;
  bool firstSceneFailed_ = false;
  std::unique_ptr<Players> players_;
};

// One start of the game, until it quits; its exit code.
int RunGame(const app::AppOptions& options, const std::string& dataFolder, app::InputScript steps) {
  GameRun run(options, dataFolder, std::move(steps));
  if (!run.started()) return app::kExitFailed;
  int code = 0;
#ifdef STREAMER_HAS_WINDOW
  if (!options.headless) {
    WindowTools tools(run.engine(), options, run.script());
    code = eng::RunWindowed(run.engine(), WindowOptionsOf(options, dataFolder));
  } else
#endif
    RunHeadless(run.engine(), options);
  return run.Finish(code);
}

#ifdef __EMSCRIPTEN__
// In a web page the browser runs the frames after main has returned, so the
// run lives on the heap until the game quits; the exit code then ends the page's program.
struct PageGame {
  PageGame(const app::AppOptions& options, app::InputScript steps)
      : folder(options), run(options, folder.path(), std::move(steps)) {}
  app::RunFolder folder;
  GameRun run;
  std::unique_ptr<WindowTools> tools;
};

int StartInPage(const app::AppOptions& options, app::InputScript steps) {
  auto* page = new PageGame(options, std::move(steps));
  if (!page->run.started()) {
    delete page;
    return app::kExitFailed;
  }
  page->tools = std::make_unique<WindowTools>(page->run.engine(), options, page->run.script());
  eng::WindowOptions window = WindowOptionsOf(options, page->folder.path());
  window.fitDisplay = false; // the page sizes the canvas
  eng::RunInPage(page->run.engine(), window, [page](int code) {
    page->tools.reset();
    code = page->run.Finish(code);
    delete page;
    emscripten_force_exit(code);
  });
  return 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  if (auto exitCode = app::ParseCommandLine(argc, argv, options)) return *exitCode;
  eng::Log::SetConsoleLevel(options.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
#ifdef STREAMER_HAS_WINDOW
  if (options.warmDriverCache) {
    eng::Log::SetConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine(ConfigOf(options));
    return eng::WarmDriverCache(engine, WindowOptionsOf(options, ""));
  }
#endif
  app::InputScript steps;
  if (!options.script.empty()) {
    steps = app::LoadInputScript(options.script);
    if (!steps.ok()) {
      std::fprintf(stderr, "streamer: --script %s: %s\n", options.script.c_str(), steps.error.c_str());
      return app::kExitBadUsage;
    }
  }
#ifdef STREAMER_HAS_WINDOW
  const bool canOpenWindow = HasDisplay() || !options.screenshot.empty();
#else
  const bool canOpenWindow = false;
  if (!options.screenshot.empty() || options.windowWidth > 0) {
    eng::Log::Error("This build has no window, so it cannot open one or take screenshots");
    return app::kExitBadUsage;
  }
#endif
  if (!options.headless && !canOpenWindow) {
    // Nobody could play without a screen: let the bot show the game instead.
    eng::Log::Summary("No display found: running headless, played by the autoplay bot");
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

#ifdef __EMSCRIPTEN__
  if (!options.headless) return StartInPage(options, std::move(steps));
#endif
  // One folder holds everything of the player's: the save, the publisher's
  // files. It outlives the engine, whose end may still write to it.
  int exitCode = 0;
  {
    const app::RunFolder folder(options);
    // Clearing the save (a developer option) ends the game; it then starts
    // again from a fresh save. A script plays in the first start only.
    do {
      exitCode = RunGame(options, folder.path(), std::move(steps));
      steps = {};
    } while (app::DeveloperOptions::FinishSession());
  }
#ifdef __EMSCRIPTEN__
  emscripten_force_exit(exitCode); // the idle worker threads would keep Node running
#endif
  return exitCode;
}
