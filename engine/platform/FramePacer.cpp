#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

namespace eng {
namespace {

double SdlSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Whole milliseconds of sleep, then yields for the last one: sleeps overshoot.
void SdlSleep(double seconds) {
  if (seconds > 0.002) SDL_Delay(static_cast<Uint32>((seconds - 0.001) * 1000));
  else SDL_Delay(0);
}

} // namespace

FramePacer::FramePacer() : FramePacer(SdlSeconds, SdlSleep) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)), last_(clock_()), deadline_(last_) {}

float FramePacer::Tick() {
  const double now = clock_();
  const double delta = std::clamp(now - last_, 0.0, kMaxDelta);
  last_ = now;
  return static_cast<float>(delta);
}

void FramePacer::WaitForNextFrame(int framesPerSecond) {
  if (framesPerSecond <= 0) return;
  const double period = 1.0 / framesPerSecond;
  deadline_ += period;
  if (clock_() > deadline_ + period) deadline_ = clock_(); // too late to catch up: a new grid from now
  for (double left = deadline_ - clock_(); left > 0; left = deadline_ - clock_()) sleep_(left);
}

} // namespace eng
