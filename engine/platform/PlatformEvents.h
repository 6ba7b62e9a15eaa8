#pragma once
// Turns SDL events into the engine's: the mouse becomes finger 0 and each
// touch its own finger (screen pixels, y up), the wheel scrolls (with Ctrl
// it pinches), minimising or losing focus pauses the application and
// restoring resumes it, a resize updates the screen size, F11 toggles full
// screen, F3 the frame-time overlay, and closing the window quits; a game controller coming or going
// is announced so rumble can follow it. Pump() handles what is queued and
// returns at once; events fed now take effect at the next frame's input.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <glm/vec2.hpp>

union SDL_Event;

namespace eng {

class Engine;
class Window;
namespace gl {
class Renderer;
}

class PlatformEvents {
public:
  PlatformEvents(Engine& engine, Window& window, gl::Renderer* renderer);

  void Pump();
  void Handle(const SDL_Event& event); // one event; public for tests
  void UpdateScreenSize();

  std::function<void()> onGamepadsChanged;  // a game controller came or went
  std::function<void()> onToggleFrameStats; // F3

private:
  glm::vec2 ToScreen(glm::vec2 windowPoints) const; // points (y down) -> pixels (y up)
  int FingerId(std::int64_t touchFinger);

  Engine& engine_;
  Window& window_;
  gl::Renderer* renderer_;
  bool mouseDown_ = false;
  bool pausedByUs_ = false;
  std::unordered_map<std::int64_t, int> touchIds_;
  int nextTouchId_ = 1; // the mouse is 0
};

} // namespace eng
