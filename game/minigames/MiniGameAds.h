#pragma once
// The full-screen ads a mini-game level offers at the end of a step, a
// mini-game and the level. The step and mini-game ones are allowed when
// their publisher switch is on and the story is not the first one (or
// hasAdInFirstLevel is on); none is ever waited for.
#include <string>

#include "game/publisher/PelnoFrameworkSettings.h"

namespace game {

struct MiniGameAds {
  static bool Allowed(bool PelnoFrameworkSettings::*theSwitch);
  static void Show(const std::string& placement);
};

} // namespace game
