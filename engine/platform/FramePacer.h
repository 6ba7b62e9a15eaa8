#pragma once
// Keeps the windowed loop at a target frame rate: Tick() returns the real
// time since the previous frame (clamped to 0.1 s so a stall does not jump
// the game), WaitForNextFrame() sleeps until the frame's deadline.
//
// Deadlines keep to a grid one period apart, so a sleep that overshoots (a
// busy machine wakes us late) is made up by a shorter wait in the next
// frame, and the frames keep their rate on average. A frame more than a
// whole period late starts a new grid instead of rushing the frames after it.
#include <functional>

namespace eng {

class FramePacer {
public:
  static constexpr double kMaxDelta = 0.1; // seconds

  using Clock = std::function<double()>;             // seconds
  using Sleep = std::function<void(double seconds)>; // may wake late
  FramePacer();                                      // the real clock and sleep
  FramePacer(Clock clock, Sleep sleep);
  float Tick(); // seconds since the last Tick, in [0, 0.1]
  void WaitForNextFrame(int framesPerSecond);

private:
  Clock clock_;
  Sleep sleep_;
  double last_, deadline_;
};

} // namespace eng
