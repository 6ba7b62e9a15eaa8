#pragma once
// The kinds of hand tutorial a level can ask for.
#include "engine/core/EnumNames.h"

namespace game {

enum class TutorialType { Tap = 1, EightMove = 2, SlideToStart = 3, Swipe = 4, TapRandomPosition = 5 };

} // namespace game

ENG_ENUM_NAMES(game::TutorialType,
               {{game::TutorialType::Tap, "Tap"},
                {game::TutorialType::EightMove, "EightMove"},
                {game::TutorialType::SlideToStart, "SlideToStart"},
                {game::TutorialType::Swipe, "Swipe"},
                {game::TutorialType::TapRandomPosition, "TapRandomPosition"}});
