#pragma once
// Frame time, read anywhere. Each engine owns the clock of its run and
// advances it once per frame: deltaTime = unscaledDeltaTime * timeScale.
// Scaled time drives gameplay and story delays; unscaled time drives UI that
// must not speed up or slow down.
//
// `Time` reads the clock of the current engine (see Engine::Current), so two
// engines in one process keep two clocks, and an engine made inside another
// starts its own at zero without touching the outer one. With no engine the
// clock reads zero and SetTimeScale has nothing to change.
#include <cstdint>

namespace eng {

struct FrameClock {
  float delta = 0;         ///< scaled seconds of the last frame [>= 0]
  float unscaledDelta = 0; ///< real seconds of the last frame [>= 0]
  double time = 0;         ///< scaled seconds since the run began
  double unscaledTime = 0; ///< real seconds since the run began
  float timeScale = 1;     ///< game seconds per real second [>= 0]
  std::int64_t frameCount = 0;

  void Advance(float unscaledSeconds);
};

class Time {
public:
  static float deltaTime() { return Clock().delta; }
  static float unscaledDeltaTime() { return Clock().unscaledDelta; }
  static double time() { return Clock().time; }                 // scaled seconds since start
  static double unscaledTime() { return Clock().unscaledTime; } // real seconds since start
  static float timeScale() { return Clock().timeScale; }
  static void SetTimeScale(float scale); // negative reads 0
  static std::int64_t frameCount() { return Clock().frameCount; }

private:
  static const FrameClock& Clock();
};

} // namespace eng
