/*
 * Advances a frame clock and gives Time the current engine's clock, or one at rest without an
 * engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {

void FrameClock::Advance(float unscaledSeconds) {
  unscaledDelta = unscaledSeconds < 0 ? 0 : unscaledSeconds;
  // At timeScale 0.5, a 0.02 s frame adds 0.01 to time.
  delta = unscaledDelta * timeScale;
  time += delta;
  unscaledTime += unscaledDelta;
  ++frameCount;
}

const FrameClock& Time::Clock() {
  static const FrameClock atRest;
  const Engine* engine = Engine::TryCurrent();
  return engine ? engine->clock() : atRest;
}

void Time::SetTimeScale(float scale) {
  if (Engine* engine = Engine::TryCurrent()) engine->clock().timeScale = scale < 0 ? 0 : scale;
}

} // namespace eng
