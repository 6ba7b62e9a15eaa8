#pragma once
// The rendering quality the application asks the platform for.
#include "engine/core/EnumNames.h"

namespace game {

enum class AppQualitySettings { Low = 0, Medium = 1, High = 2 };

} // namespace game

ENG_ENUM_NAMES(game::AppQualitySettings,
               {{game::AppQualitySettings::Low, "Low"},
                {game::AppQualitySettings::Medium, "Medium"},
                {game::AppQualitySettings::High, "High"}});
