#pragma once
// Loads a scene level additively and reports it once the scene has loaded;
// unloading reports once the level's scene has unloaded.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "game/levels/BaseLevelController.h"
#include "game/levels/SceneLevel.h"

namespace game {

class SceneLevelController : public BaseLevelController<SceneLevel> {
public:
  ENG_TYPE(SceneLevelController)
  std::string currentLevelRef; ///< the level scene's path

  void LoadLevel() override;
  void UnloadLevel() override;

private:
  eng::ScopedConnection waiting_;
};

} // namespace game
