#include "engine/platform/FramePacer.h"

#include <algorithm>

#include <SDL.h>

namespace eng {

FramePacer::FramePacer() : last_(Now()), frameStart_(last_) {}

double FramePacer::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

float FramePacer::Tick() {
  const double now = Now();
  const double delta = std::clamp(now - last_, 0.0, kMaxDelta);
  last_ = frameStart_ = now;
  return static_cast<float>(delta);
}

void FramePacer::WaitForNextFrame(int framesPerSecond) {
  if (framesPerSecond <= 0) return;
  const double end = frameStart_ + 1.0 / framesPerSecond;
  // Sleep in whole milliseconds, then yield for the last one: sleeps overshoot.
  for (double left = end - Now(); left > 0; left = end - Now()) {
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    else SDL_Delay(0);
  }
}

} // namespace eng
