/*
 * Decides from the publisher settings and the current story index whether an ad may show, and
 * requests one with a callback that does nothing.
 */
#include "game/minigames/MiniGameAds.h"

#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

bool MiniGameAds::Allowed(bool PelnoFrameworkSettings::*theSwitch) {
  const PelnoFrameworkSettings& settings = PelnoFramework::Settings();
  auto* levels = Pelno::TryGetService<LevelService>();
  // Without a level service the story counts as 0, the first one.
  const int story = levels ? levels->CurrentStoryIndex() : 0;
  return settings.*theSwitch && (story > 0 || settings.hasAdInFirstLevel);
}

void MiniGameAds::Show(const std::string& placement) {
  PelnoFramework::ShowInterstitial(placement, [] {});
}

} // namespace game
