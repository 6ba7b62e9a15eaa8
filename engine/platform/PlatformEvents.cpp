/*
 * Drains SDL's event queue and passes each event on to the engine, its input and platform modules,
 * the renderer or the two callbacks. Pointer positions go through ToScreen first, and touches get
 * small ids from FingerId. What is remembered between events is whether the mouse button is held,
 * which touches are down and whether a pause was started here.
 */
#include "engine/platform/PlatformEvents.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/model/Platform.h"

namespace eng {

PlatformEvents::PlatformEvents(Engine& engine, Window& window, gl::Renderer* renderer)
    : engine_(engine), window_(window), renderer_(renderer) {
  // Gives the modules a size before the first event, since a window that is not resized may send
  // none.
  UpdateScreenSize();
}

void PlatformEvents::UpdateScreenSize() {
  const glm::ivec2 size = window_.drawableSize();
  if (renderer_) renderer_->SetDrawableSize(size);
  engine_.Module<Platform>().SetScreenSize(size);
  engine_.Module<Input>().SetScreenSize(glm::vec2(size));
}

void PlatformEvents::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

// With a 400x300 window drawn at 800x600, the point (100, 50) scales to (200, 100) and flips to
// (200, 500).
glm::vec2 PlatformEvents::ToScreen(glm::vec2 points) const {
  const glm::vec2 scale = glm::vec2(window_.drawableSize()) / glm::vec2(window_.windowSize());
  const glm::vec2 pixels = points * scale;
  return {pixels.x, static_cast<float>(window_.drawableSize().y) - pixels.y};
}

int PlatformEvents::FingerId(std::int64_t touchFinger) {
  // A touch keeps its number from down to up; the counter moves on only when the touch is new.
  auto [it, added] = touchIds_.try_emplace(touchFinger, nextTouchId_);
  if (added) ++nextTouchId_;
  return it->second;
}

void PlatformEvents::Handle(const SDL_Event& e) {
  Input& input = engine_.Module<Input>();
  switch (e.type) {
    case SDL_QUIT:
      engine_.Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Minimising can also bring a focus loss; the second event finds the application paused
          // and leaves the flag set. A pause made elsewhere is not claimed, so regaining focus
          // does not end it.
          if (!engine_.applicationPaused()) engine_.SetApplicationPaused(true), pausedByUs_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (pausedByUs_ && engine_.applicationPaused()) engine_.SetApplicationPaused(false);
          pausedByUs_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScreenSize();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) {
        window_.ToggleFullscreen();
        UpdateScreenSize();
      } else {
        input.FeedKey(SDL_GetKeyName(e.key.keysym.sym));
      }
      if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat && onToggleFrameStats) onToggleFrameStats();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events; without this test one touch would act as finger
      // 0 and as its own finger.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        input.FeedFinger(0, FingerPhase::Down,
                         ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        input.FeedFinger(0, FingerPhase::Move,
                         ToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = false;
        input.FeedFinger(0, FingerPhase::Up,
                         ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
      }
      break;
    case SDL_MOUSEWHEEL: {
      // Smooth wheels report fractions of a step here; the whole steps serve when there is no
      // fraction.
      const float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      input.FeedWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps,
                      (SDL_GetModState() & KMOD_CTRL) != 0);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are 0..1 of the window.
      const glm::vec2 points = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(window_.windowSize());
      const int id = FingerId(e.tfinger.fingerId);
      const FingerPhase phase = e.type == SDL_FINGERDOWN ? FingerPhase::Down
          : e.type == SDL_FINGERUP                       ? FingerPhase::Up
                                                         : FingerPhase::Move;
      input.FeedFinger(id, phase, ToScreen(points));
      // Forgotten only after the up event is fed, which still needs the id.
      if (e.type == SDL_FINGERUP) touchIds_.erase(e.tfinger.fingerId);
      // Numbers restart only when no touch is left, so none is shared: with 1 and 2 down, lifting
      // 1 makes the next touch 3.
      if (touchIds_.empty()) nextTouchId_ = 1;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      if (onGamepadsChanged) onGamepadsChanged();
      break;
    default:
      break;
  }
}

} // namespace eng
