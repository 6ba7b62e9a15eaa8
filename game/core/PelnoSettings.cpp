/*
 * Ties each key of the settings asset to its field; the keys are string literals separate from the
 * member names, so renaming a member alone leaves the authored asset's keys valid.
 */
#include "game/core/PelnoSettings.h"

namespace game {

ENG_REFLECT(PelnoSettings, eng::DataAsset) {
  f("qualityLevel", &PelnoSettings::qualityLevel)("saveFormat", &PelnoSettings::saveFormat)(
      "loadingSprite", &PelnoSettings::loadingSprite)("loadingColor", &PelnoSettings::loadingColor)(
      "permanentScenes", &PelnoSettings::permanentScenes)("mainScene", &PelnoSettings::mainScene)(
      "initialScene", &PelnoSettings::initialScene)("gameScene", &PelnoSettings::gameScene)(
      "metaScene", &PelnoSettings::metaScene)("characterScene", &PelnoSettings::characterScene)(
      "devModeButtonText", &PelnoSettings::devModeButtonText);
}

} // namespace game
