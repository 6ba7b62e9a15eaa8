#pragma once
// How a hand tutorial repeats its gesture.
#include "engine/core/EnumNames.h"

namespace game {

enum class RepeatType {
  PingPong = 0, ///< the hand stays visible and the gesture repeats
  Restart = 1,  ///< the hand fades in, gestures, fades out, and starts again
};

} // namespace game

ENG_ENUM_NAMES(game::RepeatType, {{game::RepeatType::PingPong, "PingPong"}, {game::RepeatType::Restart, "Restart"}});
