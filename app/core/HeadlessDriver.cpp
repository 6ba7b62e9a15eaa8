/*
 * Steps the engine until a quit is requested or the frames run out, then quits it itself.
 */
#include "app/core/HeadlessDriver.h"

namespace app {

HeadlessResult HeadlessDriver::Run(std::int64_t maxFrames) {
  HeadlessResult result;
  while (!engine_.quitRequested() && result.frames < maxFrames) {
    engine_.Frame(eng::Engine::kFixedStep);
    ++result.frames;
  }
  // Read before Quit below, so it reflects only requests made during the run.
  result.quit = engine_.quitRequested();
  result.gameSeconds = eng::Time::time();
  engine_.Quit();
  return result;
}

} // namespace app
