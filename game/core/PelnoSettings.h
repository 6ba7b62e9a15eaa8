#pragma once
// The application's settings asset, authored once in the build's resources
// ("resources/PelnoSettings.json") and read through Pelno::Settings().
// Scene references are content paths of scenes in the build list
// ("scenes/Game.json"); wherever a scene name is needed, that path is used.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "game/core/AppQualitySettings.h"
#include "game/core/SaveFormat.h"

namespace game {

class PelnoSettings : public eng::DataAsset {
public:
  ENG_TYPE(PelnoSettings)

  AppQualitySettings qualityLevel = AppQualitySettings::High;
  game::SaveFormat saveFormat = game::SaveFormat::JSON;
  std::string loadingSprite;                ///< content path of the loading panel's picture
  eng::Color loadingColor;                  ///< loading panel tint, RGBA in 0..1
  std::vector<std::string> permanentScenes; ///< loaded once at start-up, never unloaded
  std::string mainScene;
  std::string initialScene;
  std::string gameScene;
  std::string metaScene;
  std::string characterScene;
  std::string devModeButtonText = "Enable Dev Mode";

  AppQualitySettings QualityLevel() const { return qualityLevel; }
  game::SaveFormat SaveFormat() const { return saveFormat; }
  const std::string& LoadingSprite() const { return loadingSprite; }
  const eng::Color& LoadingColor() const { return loadingColor; }
  const std::vector<std::string>& PermanentScenes() const { return permanentScenes; }
  const std::string& MainScene() const { return mainScene; }
  const std::string& InitialScene() const { return initialScene; }
  const std::string& GameScene() const { return gameScene; }
  const std::string& MetaScene() const { return metaScene; }
  const std::string& CharacterScene() const { return characterScene; }
};

} // namespace game
