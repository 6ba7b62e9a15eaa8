#pragma once
// Keeps the windowed loop at a target frame rate: Tick() returns the real
// time since the previous frame (clamped to 0.1 s so a stall does not jump
// the game), WaitForNextFrame() sleeps away what is left of the frame.
#include <cstdint>

namespace eng {

class FramePacer {
public:
  static constexpr double kMaxDelta = 0.1; // seconds

  FramePacer();
  float Tick(); // seconds since the last Tick, in [0, 0.1]
  void WaitForNextFrame(int framesPerSecond);

private:
  double Now() const;
  double last_, frameStart_;
};

} // namespace eng
