#pragma once
// Runs the game with no window: fixed 1/60 s frames as fast as the CPU
// allows, until the game quits or the frame limit is reached. Tests and the
// autoplay bot drive whole stories through it.
#include <cstdint>

#include "engine/core/Engine.h"

namespace app {

struct HeadlessResult {
  std::int64_t frames = 0;
  double gameSeconds = 0;
  bool quit = false; // the game asked to quit (else the frame limit ended the run)
};

class HeadlessDriver {
public:
  explicit HeadlessDriver(eng::Engine& engine) : engine_(engine) {}

  // Runs until quit or `maxFrames` frames; ends the way a phone ends an app
  // (pause first, then quit), so everything set since the last write is saved.
  HeadlessResult Run(std::int64_t maxFrames);

private:
  eng::Engine& engine_;
};

} // namespace app
