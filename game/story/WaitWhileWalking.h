#pragma once
// The wait-while-walking step of the story commands that should not talk
// over a walk: when `enabled`, wait 330 ms of game time, then wait, checking
// once per frame, until the main character reports it is ready for
// animation. With no character service (no room) there is no one to wait
// for and the step ends after the 330 ms. When not enabled it ends at once.
#include "engine/routine/Routine.h"

namespace game {

eng::Task WaitWhileWalking(bool enabled);

} // namespace game
