#pragma once
// Loads a template level by instantiating it under the controller's object.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/levels/BaseLevelController.h"
#include "game/levels/TemplateLevel.h"

namespace game {

class TemplateLevelController : public BaseLevelController<TemplateLevel> {
public:
  ENG_TYPE(TemplateLevelController)
  eng::Ref<eng::SceneObject> currentLevelRef; ///< the instantiated level

  void LoadLevel() override;
  void UnloadLevel() override;
};

} // namespace game
