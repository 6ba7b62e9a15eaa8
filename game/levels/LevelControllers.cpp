#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "game/levels/LevelService.h"
#include "game/levels/SceneLevelController.h"
#include "game/levels/TemplateLevelController.h"

namespace game {

ENG_REFLECT(TemplateLevelController, eng::Component) {}
ENG_REFLECT(SceneLevelController, eng::Component) {}

void TemplateLevelController::LoadLevel() {
  const TemplateLevel* level = CurrentLevel();
  if (!level || !level->Template()) return;
  currentLevelRef = eng::Instantiate(*level->Template(), &object());
  if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelLoaded(*level, {currentLevelRef.Get(), nullptr});
}

void TemplateLevelController::UnloadLevel() {
  const TemplateLevel* level = CurrentLevel();
  if (auto* instance = currentLevelRef.Get()) eng::Destroy(instance);
  currentLevelRef.Reset();
  if (!level) return;
  if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelUnLoaded(*level);
}

// The scene service is not part of the game yet: the engine's scene manager
// loads the level additively and unloads it again.
void SceneLevelController::LoadLevel() {
  const SceneLevel* level = CurrentLevel();
  if (!level) return;
  currentLevelRef = level->scene;
  auto& scenes = eng::Engine::Current().scenes();
  const std::string path = scenes.ResolvePath(level->scene);
  waiting_ = scenes.sceneLoaded.Subscribe([this, level, path](eng::Scene& scene) {
    if (scene.path() != path) return;
    waiting_.Disconnect();
    if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelLoaded(*level, {nullptr, &scene});
  });
  scenes.LoadSceneAsync(level->scene);
}

void SceneLevelController::UnloadLevel() {
  const SceneLevel* level = CurrentLevel();
  if (!level) return;
  auto& scenes = eng::Engine::Current().scenes();
  const std::string path = scenes.ResolvePath(level->scene);
  waiting_ = scenes.sceneUnloaded.Subscribe([this, level, path](eng::Scene& scene) {
    if (scene.path() != path) return;
    waiting_.Disconnect();
    if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelUnLoaded(*level);
  });
  scenes.UnloadSceneAsync(level->scene);
}

} // namespace game
