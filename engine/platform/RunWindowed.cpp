#include "engine/platform/RunWindowed.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/FramePacer.h"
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

int Screenshot(Engine& engine, Window& window, PlatformEvents& events, gl::Renderer& renderer,
               const WindowOptions& options) {
  const int frames = options.frames < 1 ? 1 : options.frames;
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    events.Pump();
    engine.Frame(Engine::kFixedStep);
    if (i + 1 < frames) window.Swap();
  }
  const bool ok = renderer.SaveScreenshot(options.screenshotPath);
  if (ok) Log::Info("Screenshot written to " + options.screenshotPath);
  return ok ? 0 : 1;
}

int Loop(Engine& engine, Window& window, PlatformEvents& events) {
  Platform& platform = engine.Module<Platform>();
  FramePacer pacer;
  bool keepAwake = !platform.keepAwake();
  while (!engine.quitRequested()) {
    events.Pump();
    ApplyKeepAwake(platform, keepAwake);
    engine.Frame(pacer.Tick());
    window.Swap();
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
  Devices devices(engine);
  PlatformEvents events(engine, window, &renderer);
  events.onGamepadsChanged = [&devices] { devices.FindGamepad(); };
  const int code = options.screenshotPath.empty() ? Loop(engine, window, events)
                                                  : Screenshot(engine, window, events, renderer, options);
  renderer.Shutdown(); // GL objects go before their context
  return code;
}

} // namespace eng
