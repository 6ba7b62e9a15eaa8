#pragma once
// Fingers, pinch and the mouse wheel: the engine module every touch goes
// through (`Engine::Current().Module<Input>()`).
//
// The platform feeds raw events at any time with FeedFinger (mouse = finger
// 0) and FeedWheel; they take effect at the next frame's Input phase, which
// is when fingers update. Guarantees, for anyone reading fingers later in a
// frame:
// - a finger is seen `down` on exactly one frame and `up` on exactly one
//   later frame, even when the platform reports both in one frame, so a
//   quick click is never lost;
// - positions are screen pixels, origin bottom-left, y up (see Finger);
// - the pinch scale of a frame is 1 when nothing pinched; Ctrl + wheel
//   pinches too, for desktops;
// - a key fed between two frames reads as pressed on exactly the next frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Finger.h"
#include "engine/input/ScriptedFingers.h"
#include "engine/input/TouchRecording.h"

namespace eng {

class Engine;

class Input {
public:
  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- Platform side ----
  void FeedFinger(int id, FingerPhase phase, glm::vec2 screen);
  // Wheel steps this frame (positive = away from the user). With Ctrl held
  // they pinch: each step scales by 1.1.
  void FeedWheel(float steps, bool ctrl);
  // Where the mouse hovers, pressed or not (what the wheel scrolls).
  void FeedPointer(glm::vec2 screen);
  void SetScreenSize(glm::vec2 pixels); ///< Window size in pixels. [> 0]
  glm::vec2 screenSize() const { return screenSize_; }
  // A key pressed, by its platform name ("F1", "Escape", "A"); like fingers,
  // it is seen pressed at the next frame's Input phase, for that one frame.
  // Phones have no keys: only developer tools listen.
  void FeedKey(std::string key) { pendingKeys_.push_back(std::move(key)); }
  // Flips a window point with y down (the platform's) to the y-up convention.
  glm::vec2 FromTopLeft(glm::vec2 windowPixels) const { return {windowPixels.x, screenSize_.y - windowPixels.y}; }

  // ---- Reading fingers ----
  const std::vector<Finger>& fingers() const { return fingers_; }
  const Finger* GetFinger(int id) const;
  // Live fingers, optionally without those that began over the UI or that
  // lift this frame.
  std::vector<const Finger*> GetFingers(bool ignoreStartedOverUi = false, bool ignoreUp = false) const;
  static glm::vec2 ScreenCenter(const std::vector<const Finger*>& fingers);
  static glm::vec2 LastScreenCenter(const std::vector<const Finger*>& fingers);
  // This frame's change of spread of the given fingers (1 = none; > 1 apart).
  static float PinchScale(const std::vector<const Finger*>& fingers);
  // The pinch of every finger this frame, wheel included.
  float pinchScale() const { return pinchScale_; }
  float wheelScroll() const { return wheelScroll_; } ///< Wheel steps this frame without Ctrl.
  bool KeyPressed(std::string_view key) const;       ///< Pressed this frame.
  // The mouse's last known position (fed, or finger 0's); empty before any.
  const std::optional<glm::vec2>& pointerPosition() const { return pointer_; }

  // Share of a remaining movement to apply this frame for a smoothing rate
  // (`dampening` < 0 means at once).
  static float DampenFactor(float dampening, float deltaTime);

  // ---- Scripts, recordings and the UI ----
  ScriptedFingers& script() { return script_; }
  // Keeps every finger event fed from now on (scripted ones too), until
  // StopRecording hands them over.
  void StartRecording();
  TouchRecording StopRecording();
  bool recording() const { return recording_.has_value(); }
  // The UI tells whether a screen point is over one of its raycast targets.
  void SetUiProbe(std::function<bool(glm::vec2)> probe) { uiProbe_ = std::move(probe); }
  // The UI finds the screen centre of an element by scene path.
  using Locator = std::function<std::optional<glm::vec2>(std::string_view path)>;
  void SetObjectLocator(Locator locator) { locator_ = std::move(locator); }
  std::optional<glm::vec2> Locate(std::string_view path) const;

  float tapTime = 0.25f;  ///< Longest hold that is still a tap, seconds. [> 0]
  float tapDistance = 25; ///< Farthest travel that is still a tap, screen pixels at 1080 wide. [>= 0]

  void Update(); // the Input phase; public for tests that drive it directly

private:
  struct Pending {
    int id;
    FingerPhase phase;
    glm::vec2 pos;
  };
  Finger* Find(int id);
  void Apply(const Pending& e, std::vector<Pending>& deferred);

  Engine& engine_;
  int hook_ = 0;
  glm::vec2 screenSize_{1080, 1920};
  std::vector<Finger> fingers_;
  std::vector<Pending> pending_;
  float wheelPinch_ = 0, wheelSteps_ = 0;
  float pinchScale_ = 1, wheelScroll_ = 0;
  std::vector<std::string> pendingKeys_, keys_;
  std::optional<glm::vec2> pointer_;
  ScriptedFingers script_;
  std::optional<TouchRecording> recording_;
  std::int64_t recordingStart_ = 0;
  std::function<bool(glm::vec2)> uiProbe_;
  Locator locator_;
};

} // namespace eng
