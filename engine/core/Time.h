#pragma once
// Frame time, read anywhere. The engine advances it once per frame:
// deltaTime = unscaledDeltaTime * timeScale. Scaled time drives gameplay and
// story delays; unscaled time drives UI that must not speed up or slow down.
#include <cstdint>

namespace eng {

class Time {
public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return time_; }                 // scaled seconds since start
  static double unscaledTime() { return unscaledTime_; } // real seconds since start
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static std::int64_t frameCount() { return frameCount_; }

  // Engine side: one call per frame, and a reset for a fresh engine.
  static void Advance(float unscaledDelta);
  static void Reset();

private:
  static inline float delta_ = 0;
  static inline float unscaledDelta_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline float timeScale_ = 1;
  static inline std::int64_t frameCount_ = 0;
};

} // namespace eng
