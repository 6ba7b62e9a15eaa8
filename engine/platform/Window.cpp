#include "engine/platform/Window.h"

#include <algorithm>
#include <string>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr int kTitleBarGuess = 40; // screen points

void Fail(const char* what) { Log::Error(std::string(what) + ": " + SDL_GetError()); }
} // namespace

ScreenArea FitWindow(glm::ivec2 shape, ScreenArea usable, WindowFrame frame) {
  constexpr int kSmallest = 64;
  const int roomW = std::max(usable.width - frame.left - frame.right, kSmallest);
  const int roomH = std::max(usable.height - frame.top - frame.bottom, kSmallest);
  const double shapeW = std::max(shape.x, 1), shapeH = std::max(shape.y, 1);
  const double scale = std::min(roomW / shapeW, roomH / shapeH);
  ScreenArea area;
  area.width = std::max(static_cast<int>(shapeW * scale), kSmallest);
  area.height = std::max(static_cast<int>(shapeH * scale), kSmallest);
  const int outerW = area.width + frame.left + frame.right, outerH = area.height + frame.top + frame.bottom;
  area.x = usable.x + std::max((usable.width - outerW) / 2, 0) + frame.left;
  area.y = usable.y + std::max((usable.height - outerH) / 2, 0) + frame.top;
  return area;
}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL video does not start"), false;
  sdlVideo_ = true;
  // Touches arrive as finger events only; the platform layer makes the mouse finger 0 itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // OpenGL ES 3.0 as on phones; desktop OpenGL 3.3 core where ES is missing.
  const bool order[2] = {options.preferDesktopGl, !options.preferDesktopGl};
  std::string refused;
  for (bool desktop : order) {
    if (OpenWith(options, desktop)) {
      if (!refused.empty()) Log::Info(refused + "; using " + (desktop ? "OpenGL 3.3 core" : "OpenGL ES 3.0"));
      return true;
    }
    refused =
        std::string("No ") + (desktop ? "OpenGL 3.3 core" : "OpenGL ES 3.0") + " context (" + SDL_GetError() + ")";
  }
  Log::Error(refused.empty() ? "Cannot open the window" : "Cannot open the window: " + refused);
  Close();
  return false;
}

bool Window::OpenWith(const WindowOptions& options, bool desktopGl) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktopGl ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktopGl ? 3 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth or stencil: the renderer draws the room into buffers of its
  // own, and UI over a colour-only screen is cheaper on software rasterisers.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.fitDisplay || options.hidden) flags |= SDL_WINDOW_HIDDEN; // shown once it has its size, so it never jumps
  // The window is made again for each kind of context: its pixel format may depend on it.
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options.width, 64), std::max(options.height, 64), flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (options.fitDisplay && !options.hidden) FitToDisplay(options);
  desktopGl_ = desktopGl;
  return true;
}

// The frame's size is known only once the window exists (and not at all on
// some drivers, which then count as frameless).
void Window::FitToDisplay(const WindowOptions& options) {
  SDL_Rect usable{0, 0, 0, 0};
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    WindowFrame frame;
    // Unknown before the window is mapped on some systems: leave room for a title bar then.
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
      frame = {kTitleBarGuess, 0, 0, 0};
    const ScreenArea area = FitWindow({options.width, options.height}, {usable.x, usable.y, usable.w, usable.h}, frame);
    SDL_SetWindowSize(window_, area.width, area.height);
    SDL_SetWindowPosition(window_, area.x, area.y);
  }
  SDL_ShowWindow(window_);
}

void Window::Close() {
  if (frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
  frameFence_ = nullptr;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  desktopGl_ = false;
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlVideo_ = false;
}

// At most one frame waits for the GPU. A software rasteriser that falls
// behind (two cores) would otherwise queue the work of every frame it has
// not drawn yet, and the queue grows by megabytes a frame.
void Window::Swap() {
  if (!window_) return;
#ifdef __EMSCRIPTEN__
  // WebGL presents when the frame returns to the browser, and has no fence to wait on.
  SDL_GL_SwapWindow(window_);
  return;
#endif
  if (frameFence_) {
    glClientWaitSync(static_cast<GLsync>(frameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitLimitNs);
    glDeleteSync(static_cast<GLsync>(frameFence_));
  }
  SDL_GL_SwapWindow(window_);
  frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

glm::ivec2 Window::drawableSize() const {
  int w = 1, h = 1;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 Window::windowSize() const {
  int w = 1, h = 1;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

bool Window::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
  if (window_) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace eng
