#pragma once
// The SDL window with its OpenGL ES 3.0 context (colour only: no depth or stencil), made
// current on the calling thread; where ES 3.0 is missing, an OpenGL 3.3
// core context instead (the renderer's shaders compile for either). Works on a desktop, under Xvfb and with
// SDL_VIDEODRIVER=offscreen (no display at all). Closing it - or destroying
// it - releases the context and quits SDL's video.
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/WindowOptions.h"

struct SDL_Window;

namespace eng {

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0; ///< the border and title bar, screen points [>= 0]
};

// The window's inner area of `shape`'s proportions as large as fits in
// `usable` together with `frame`, centred there; never below 64 points a side.
ScreenArea FitWindow(glm::ivec2 shape, ScreenArea usable, WindowFrame frame);

class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with the reason logged, when no window or context can be made.
  bool Open(const WindowOptions& options);
  void Close();
  bool open() const { return window_ != nullptr; }
  bool desktopGl() const { return desktopGl_; } // OpenGL 3.3 core rather than ES 3.0

  void Swap();
  glm::ivec2 drawableSize() const; // pixels
  glm::ivec2 windowSize() const;   // points (mouse coordinates)
  void ToggleFullscreen();
  bool fullscreen() const;
  SDL_Window* handle() const { return window_; }

private:
  bool OpenWith(const WindowOptions& options, bool desktopGl);
  void FitToDisplay(const WindowOptions& options);

  static constexpr unsigned long long kFrameWaitLimitNs = 1'000'000'000; // a lost GPU never hangs the game

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* frameFence_ = nullptr; // the last presented frame's GL sync object
  bool sdlVideo_ = false;
  bool desktopGl_ = false;
};

} // namespace eng
