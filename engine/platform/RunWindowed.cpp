#include "engine/platform/RunWindowed.h"

#include <SDL.h>

#include <functional>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <memory>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "engine/web/WebCanvas.h"
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/GamepadHaptics.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/model/Platform.h"

namespace eng {
namespace {

// The platform counts the usable cores itself (SDL counts every core of the machine).
void FillPlatform(Platform& platform, const WindowOptions& options) {
  if (!options.dataFolder.empty()) {
    platform.SetDataFolder(options.dataFolder);
  } else if (char* path = SDL_GetPrefPath(options.organisation.c_str(), options.application.c_str())) {
    platform.SetDataFolder(path);
    SDL_free(path);
  } else {
    Log::Warning(std::string("No per-user data folder; saving beside the program: ") + SDL_GetError());
  }
}

// Applies the switches the game may change at any time.
void ApplyKeepAwake(const Platform& platform, bool& applied) {
  if (platform.keepAwake() == applied) return;
  applied = platform.keepAwake();
  if (applied) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

// Sound and rumble for as long as the window lives; the null back ends after.
struct Devices {
  explicit Devices(Engine& e) : engine(e) {
    auto audio = std::make_unique<SdlAudioBackend>();
    if (audio->ok()) engine.Module<AudioSystem>().SetBackend(std::move(audio));
    FindGamepad();
  }
  ~Devices() {
    engine.Module<AudioSystem>().SetBackend(nullptr);
    if (rumble) engine.Module<Haptics>().SetBackend(nullptr);
  }
  void FindGamepad() {
    auto pad = GamepadHaptics::Open();
    rumble = pad != nullptr;
    engine.Module<Haptics>().SetBackend(std::move(pad));
  }
  Engine& engine;
  bool rumble = false;
};

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

#ifndef __EMSCRIPTEN__
// The driver cache warmer's process: started at once, asked each frame
// whether it has ended. One that runs past `kPatience` is no longer waited
// for (and is ended with the game).
class CacheWarmer {
public:
  static constexpr double kPatience = 30; // seconds

  explicit CacheWarmer(const std::vector<std::string>& command) : started_(Seconds()) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      Log::Warning("The driver cache warmer does not start: " + command.front());
      pid_ = 0;
    }
  }
  ~CacheWarmer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL); // even one that is stopped
    waitpid(pid_, nullptr, 0);
  }
  CacheWarmer(const CacheWarmer&) = delete;
  CacheWarmer& operator=(const CacheWarmer&) = delete;

  bool Ended() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Warning("The driver cache warmer did not finish");
      return true;
    }
    return Seconds() - started_ > kPatience;
  }

private:
  pid_t pid_ = 0;
  double started_;
};
#endif

// The frame times, and their overlay: a canvas over every other one.
class StatsOverlay {
public:
  StatsOverlay(gl::Renderer& renderer, bool shown) : renderer_(renderer), shown_(shown) {
    canvas_.sortOrder = 1 << 30;
    UiDrawItem& panel = canvas_.items.emplace_back();
    panel.rect = {{8, 8}, {520, 72}};
    panel.color = Color(0, 0, 0, 0.6f);
    UiDrawItem& text = canvas_.items.emplace_back();
    text.kind = UiDrawItem::Kind::Text;
    text.rect = {{24, 12}, {520, 68}};
    text.fontSize = 40;
    text.align = UiTextAlign::Left;
    text.wrap = false;
    source_ = renderer_.AddCanvasSource([this](std::vector<const UiCanvasDraw*>& out) {
      if (!shown_) return;
      canvas_.items.back().text = stats.Summary();
      out.push_back(&canvas_);
    });
  }
  ~StatsOverlay() { renderer_.RemoveCanvasSource(source_); }
  StatsOverlay(const StatsOverlay&) = delete;
  StatsOverlay& operator=(const StatsOverlay&) = delete;

  void Toggle() { shown_ = !shown_; }

  // Times the frame `run` makes and presents.
  template <class F> void Frame(F&& run) {
    const double start = Seconds();
    run();
    const double end = Seconds();
    stats.Record((end - start) * 1000.0, (end - (lastPresent_ > 0 ? lastPresent_ : start)) * 1000.0);
    lastPresent_ = end;
  }

  FrameStats stats;

private:
  gl::Renderer& renderer_;
  bool shown_;
  UiCanvasDraw canvas_;
  int source_ = 0;
  double lastPresent_ = 0;
};

int Screenshot(Engine& engine, Window& window, PlatformEvents& events, gl::Renderer& renderer,
               const WindowOptions& options, StatsOverlay& overlay) {
  const int frames = options.frames < 1 ? 1 : options.frames;
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    overlay.Frame([&] {
      events.Pump();
      engine.Frame(Engine::kFixedStep);
      if (i + 1 < frames) window.Swap();
    });
  }
  const bool ok = renderer.SaveScreenshot(options.screenshotPath);
  if (ok) Log::Summary("Screenshot written to " + options.screenshotPath);
  return ok ? 0 : 1;
}

int Loop(Engine& engine, Window& window, PlatformEvents& events, const WindowOptions& options, StatsOverlay& overlay) {
  Platform& platform = engine.Module<Platform>();
  FramePacer pacer;
  bool keepAwake = !platform.keepAwake();
  for (int i = 0; !engine.quitRequested() && (options.frames <= 0 || i < options.frames); ++i) {
    overlay.Frame([&] {
      events.Pump();
      ApplyKeepAwake(platform, keepAwake);
      engine.Frame(pacer.Tick());
      window.Swap();
    });
    pacer.WaitForNextFrame(platform.targetFrameRate());
  }
  return 0;
}

} // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
  Window window;
  if (!window.Open(options)) return 1;
  FillPlatform(engine.Module<Platform>(), options);
  auto& renderer = engine.Module<gl::Renderer>();
  if (!renderer.Start(options.fonts)) return 1;
    // Playing readies the programs behind the loading screen; a screenshot's
    // frames follow the fixed step, where a pause costs nothing. On a software
    // rasteriser the warmer's process builds the machine code first, into the
    // driver's cache, so our own steps find it there.
#ifndef __EMSCRIPTEN__
  std::unique_ptr<CacheWarmer> warmer;
#endif
  if (options.screenshotPath.empty()) {
    std::function<bool()> warmerEnded;
#ifndef __EMSCRIPTEN__
    if (!options.driverCacheWarmer.empty() && engine.Module<Platform>().softwareRenderer()) {
      warmer = std::make_unique<CacheWarmer>(options.driverCacheWarmer);
      warmerEnded = [&warmer] { return warmer->Ended(); };
    }
#endif
    renderer.BeginWarmUp(std::move(warmerEnded));
  }
  Devices devices(engine);
  PlatformEvents events(engine, window, &renderer);
  events.onGamepadsChanged = [&devices] { devices.FindGamepad(); };
  int code = 1;
  {
    StatsOverlay overlay(renderer, options.showFrameStats);
    events.onToggleFrameStats = [&overlay] { overlay.Toggle(); };
    if (options.frameStatsPath.empty() || overlay.stats.Open(options.frameStatsPath))
      code = options.screenshotPath.empty() ? Loop(engine, window, events, options, overlay)
                                            : Screenshot(engine, window, events, renderer, options, overlay);
    events.onToggleFrameStats = nullptr;
  }
  renderer.Shutdown(); // GL objects go before their context
  return code;
}

int WarmDriverCache(Engine& engine, const WindowOptions& options) {
  WindowOptions hidden = options;
  hidden.hidden = true;
  hidden.fitDisplay = false;
  hidden.vsync = false;
  hidden.driverCacheWarmer.clear();
  Window window;
  if (!window.Open(hidden)) return 1;
  auto& renderer = engine.Module<gl::Renderer>();
  if (!renderer.Start(hidden.fonts)) return 1;
  renderer.SetDrawableSize(window.drawableSize());
  renderer.BeginWarmUp();
  while (renderer.warmingUp()) engine.Frame(Engine::kFixedStep);
  glFinish();
  renderer.Shutdown();
  return 0;
}

#ifdef __EMSCRIPTEN__
namespace {

// Everything the page's frames use: the stack of whoever started them is
// gone once the browser calls the first one.
struct PageRun {
  PageRun(Engine& e, const WindowOptions& o, std::function<void(int)> f)
      : engine(e), options(o), finished(std::move(f)) {}
  Engine& engine;
  WindowOptions options;
  std::function<void(int)> finished;
  Window window;
  std::unique_ptr<Devices> devices;
  std::unique_ptr<PlatformEvents> events;
  std::unique_ptr<StatsOverlay> overlay;
  FramePacer pacer;
  bool keepAwake = false;
  int frames = 0;
};

// The canvas's size on the page (the page keeps it at 9:16) becomes the
// window's, within the pixels the rasteriser affords (WebCanvas.h).
void FollowCanvas(PageRun& run) {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1)
    return;
  const double scale = web::CanvasScale(cssW, cssH, emscripten_get_device_pixel_ratio(),
                                        run.engine.Module<Platform>().softwareRenderer());
  const glm::ivec2 size = run.window.windowSize();
  const int w = std::max(1, static_cast<int>(cssW * scale)), h = std::max(1, static_cast<int>(cssH * scale));
  if (size.x == w && size.y == h) return;
  SDL_SetWindowSize(run.window.handle(), w, h);
  run.events->UpdateScreenSize();
}

void EndPage(PageRun* run, int code) {
  emscripten_cancel_main_loop();
  run->events->onToggleFrameStats = nullptr;
  run->overlay.reset();
  run->engine.Module<gl::Renderer>().Shutdown();
  run->engine.Module<Platform>().onDataWritten = nullptr;
  run->devices.reset();
  run->window.Close();
  std::function<void(int)> finished = std::move(run->finished);
  delete run;
  finished(code);
}

void PageFrame(void* arg) {
  auto* run = static_cast<PageRun*>(arg);
  if (run->engine.quitRequested() || (run->options.frames > 0 && run->frames >= run->options.frames))
    return EndPage(run, 0);
  FollowCanvas(*run);
  Platform& platform = run->engine.Module<Platform>();
  run->overlay->Frame([run, &platform] {
    run->events->Pump();
    ApplyKeepAwake(platform, run->keepAwake);
    run->engine.Frame(run->pacer.Tick());
    run->window.Swap();
  });
  ++run->frames;
}

} // namespace

void RunInPage(Engine& engine, const WindowOptions& options, std::function<void(int)> finished) {
  auto* run = new PageRun(engine, options, std::move(finished));
  auto& renderer = engine.Module<gl::Renderer>();
  bool opened = run->window.Open(options);
  if (opened) {
    FillPlatform(engine.Module<Platform>(), options);
    opened = renderer.Start(options.fonts);
  }
  if (!opened) {
    std::function<void(int)> done = std::move(run->finished);
    delete run;
    return done(1);
  }
  run->devices = std::make_unique<Devices>(engine);
  run->events = std::make_unique<PlatformEvents>(engine, run->window, &renderer);
  run->overlay = std::make_unique<StatsOverlay>(renderer, options.showFrameStats);
  run->events->onToggleFrameStats = [run] { run->overlay->Toggle(); };
  run->keepAwake = !engine.Module<Platform>().keepAwake();
  // The data folder is the page's IndexedDB: each save goes there at once (and on leaving the page).
  engine.Module<Platform>().onDataWritten = [] { MAIN_THREAD_ASYNC_EM_ASM({ Module.flushData(); }); };
  // 0: the browser's own rate (requestAnimationFrame); the page's stack is left at once.
  emscripten_set_main_loop_arg(PageFrame, run, 0, 0);
}
#endif

} // namespace eng
