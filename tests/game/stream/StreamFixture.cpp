/*
 * Registers RecordingSpawner with the engine's reflection as a kind of game::BaseSpawner, with an
 * empty body.
 */
#include "StreamFixture.h"

namespace stream_tests {
ENG_REFLECT(RecordingSpawner, game::BaseSpawner) {}
} // namespace stream_tests
