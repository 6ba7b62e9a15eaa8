#pragma once
// A window with a GL ES context and a started renderer on a fresh engine,
// for drawing tests under SDL_VIDEODRIVER=offscreen (no display needed).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/Renderer.h"

namespace gl_test {

inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

struct Rgba {
  int r, g, b, a;
  int luminance() const { return (r * 3 + g * 6 + b) / 10; }
  int saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// Pixels of a picture, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Rgba At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // Pixels inside [x0, x1) x [y0, y1) that satisfy `test`.
  template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
};

// A PNG file's pixels; nothing (and the failure reported) when it cannot be read.
inline std::optional<Picture> LoadPicture(const std::string& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) {
    ADD_FAILURE() << "no picture at " << png << ": " << IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  Picture picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    picture.rgba.insert(picture.rgba.end(), bytes + y * rgba->pitch, bytes + y * rgba->pitch + rgba->w * 4);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  return picture;
}

class GlTest : public ::testing::Test {
protected:
  explicit GlTest(const char* contentRoot = STREAMER_TEST_DATA_DIR, eng::WindowOptions options = {})
      : engine(Config(contentRoot)) {
    eng::Random::InitState(12345);
    scene = engine.scenes().CreateScene("GlTestScene");
    opened = window.Open(options);
    renderer = &engine.Module<eng::gl::Renderer>();
    if (opened) started = renderer->Start();
    if (started) renderer->SetDrawableSize(window.drawableSize());
    if (started) PrintDriver(window.drawableSize());
  }
  ~GlTest() override { renderer->Shutdown(); }

  static eng::EngineConfig Config(const char* root) {
    UseHeadlessDrivers();
    eng::EngineConfig c;
    c.contentRoot = root;
    return c;
  }

  // Which driver drew, and how large: a failing picture test's output names them.
  static void PrintDriver(glm::ivec2 size) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::printf("GL: %s, %s, drawing %dx%d\n", name ? name : "?", version ? version : "?", size.x, size.y);
  }

  Picture Frame() {
    engine.RunFrames(1);
    Picture p;
    p.width = renderer->drawableSize().x;
    p.height = renderer->drawableSize().y;
    p.rgba = renderer->ReadPixels();
    return p;
  }

  eng::LogCapture log;
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  eng::Window window;
  eng::gl::Renderer* renderer = nullptr;
  bool opened = false, started = false;
};

} // namespace gl_test
