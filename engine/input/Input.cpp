/*
 * Collects raw finger, wheel and key events as they arrive and turns them into one consistent
 * state per frame. The Feed methods mostly just queue or accumulate; Update, run by the engine's
 * input hook, ages the fingers, lets the script add its events, and passes the queue through
 * Apply. Apply puts off what would hide a touch-down or a lift, and those events lead the next
 * frame's queue. Readers then see the same fingers, pinch, wheel and keys until the next Update.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

Input::Input(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Input, [this] { Update(); });
}

// The hook's lambda holds this object's address, so it must be gone before the object is.
Input::~Input() { engine_.RemoveHook(hook_); }

void Input::FeedFinger(int id, FingerPhase phase, glm::vec2 screen) {
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
  pending_.push_back({id, phase, screen});
  if (recording_)
    recording_->events.push_back({static_cast<int>(Time::frameCount() - recordingStart_), id, phase, screen});
}

void Input::StartRecording() {
  recording_ = TouchRecording{screenSize_, {}};
  recordingStart_ = Time::frameCount();
}

TouchRecording Input::StopRecording() {
  // Without a recording under way the result is an empty one with the current screen size.
  TouchRecording out = recording_.value_or(TouchRecording{screenSize_, {}});
  recording_.reset();
  return out;
}

void Input::FeedWheel(float steps, bool ctrl) {
  if (!std::isfinite(steps)) return;
  (ctrl ? wheelPinch_ : wheelSteps_) += steps;
}

void Input::FeedPointer(glm::vec2 screen) {
  if (std::isfinite(screen.x) && std::isfinite(screen.y)) pointer_ = screen;
}

void Input::SetScreenSize(glm::vec2 pixels) {
  if (pixels.x >= 1 && pixels.y >= 1) screenSize_ = pixels;
}

// The pointer leads into fingers_, so adding or erasing a finger can invalidate it. What GetFinger
// and GetFingers return should not be kept past the next Update.
Finger* Input::Find(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

const Finger* Input::GetFinger(int id) const { return const_cast<Input*>(this)->Find(id); }

std::vector<const Finger*> Input::GetFingers(bool ignoreStartedOverUi, bool ignoreUp) const {
  std::vector<const Finger*> out;
  for (const auto& f : fingers_)
    if (!(ignoreStartedOverUi && f.startedOverUi) && !(ignoreUp && f.up)) out.push_back(&f);
  return out;
}

glm::vec2 Input::ScreenCenter(const std::vector<const Finger*>& fingers) {
  glm::vec2 sum{0, 0};
  for (const Finger* f : fingers) sum += f->screenPosition;
  return fingers.empty() ? sum : sum / float(fingers.size());
}

glm::vec2 Input::LastScreenCenter(const std::vector<const Finger*>& fingers) {
  glm::vec2 sum{0, 0};
  for (const Finger* f : fingers) sum += f->lastScreenPosition;
  return fingers.empty() ? sum : sum / float(fingers.size());
}

// Compares the summed distances from the centre: two fingers going from 100 to 120 pixels apart
// give 120 / 100 = 1.2. Fewer than two fingers, or a previous spread near zero, give 1.
float Input::PinchScale(const std::vector<const Finger*>& fingers) {
  if (fingers.size() < 2) return 1;
  const glm::vec2 now = ScreenCenter(fingers), before = LastScreenCenter(fingers);
  float spreadNow = 0, spreadBefore = 0;
  for (const Finger* f : fingers) {
    spreadNow += glm::distance(f->screenPosition, now);
    spreadBefore += glm::distance(f->lastScreenPosition, before);
  }
  // A finger that just landed has no meaningful "before": no pinch this frame.
  for (const Finger* f : fingers)
    if (f->down) return 1;
  return spreadBefore > 1e-3f ? spreadNow / spreadBefore : 1;
}

float Input::DampenFactor(float dampening, float deltaTime) {
  if (dampening < 0) return 1;
  if (deltaTime <= 0) return 0;
  // Exponential decay makes the result independent of the frame rate: at a rate of 10, one step of
  // 0.1 s leaves e^-1 of the way, and so do two steps of 0.05 s.
  return 1 - std::exp(-dampening * deltaTime);
}

std::optional<glm::vec2> Input::Locate(std::string_view path) const {
  if (!locator_) return std::nullopt;
  return locator_(path);
}

void Input::Apply(const Pending& e, std::vector<Pending>& deferred) {
  // Anything after a finger's same-frame down waits for the next frame.
  for (const auto& d : deferred)
    if (d.id == e.id) return deferred.push_back(e);
  Finger* f = Find(e.id);
  switch (e.phase) {
    case FingerPhase::Down:
      if (f) {
        if (f->up) return deferred.push_back(e); // lifted this frame: lands again next frame
        f->screenPosition = e.pos;
        return;
      }
      {
        Finger n;
        n.id = e.id;
        n.screenPosition = n.lastScreenPosition = n.startScreenPosition = e.pos;
        n.down = true;
        n.startedOverUi = uiProbe_ && uiProbe_(e.pos);
        fingers_.push_back(n);
      }
      return;
    case FingerPhase::Move:
      if (f && !f->up) f->screenPosition = e.pos;
      return;
    case FingerPhase::Up:
    case FingerPhase::Cancel:
      if (!f || f->up) return;
      // For a Down, Move and Up fed together, the first two apply now and the Up waits. By the
      // next frame Update has cleared the down flag, so the lift goes through.
      if (f->down) return deferred.push_back(e); // seen down first, for one frame
      f->screenPosition = e.pos;
      f->up = true;
      {
        // The limit follows the shorter side of the screen: at 540 pixels a tap may travel 12.5
        // pixels instead of 25.
        const float scale = std::min(screenSize_.x, screenSize_.y) / 1080.0f;
        f->tap = e.phase == FingerPhase::Up && f->heldTime <= tapTime &&
            glm::distance(f->screenPosition, f->startScreenPosition) <= tapDistance * scale;
      }
      return;
  }
}

void Input::Update() {
  // Lifted fingers go before events are applied, so a Down put off because its id was still
  // lifting now starts a new finger.
  std::erase_if(fingers_, [](const Finger& f) { return f.up; });
  const float dt = Time::unscaledDeltaTime();
  for (auto& f : fingers_) {
    f.lastScreenPosition = f.screenPosition;
    f.heldTime += dt; // fingers landing this frame are added below, at 0
    f.down = f.tap = false;
  }
  // Runs before the queue is taken, so scripted events take effect in this same frame.
  script_.Step(*this);

  std::vector<Pending> events;
  events.swap(pending_);
  std::vector<Pending> deferred;
  for (const auto& e : events) Apply(e, deferred);
  // Events fed while applying (none today) stay after the deferred ones.
  deferred.insert(deferred.end(), pending_.begin(), pending_.end());
  pending_ = std::move(deferred);

  if (const Finger* mouse = Find(0)) pointer_ = mouse->screenPosition;
  pinchScale_ = PinchScale(GetFingers()) * std::pow(1.1f, wheelPinch_);
  wheelScroll_ = wheelSteps_;
  wheelPinch_ = wheelSteps_ = 0;
  keys_ = std::move(pendingKeys_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  pendingKeys_.clear();
}

bool Input::KeyPressed(std::string_view key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

} // namespace eng
