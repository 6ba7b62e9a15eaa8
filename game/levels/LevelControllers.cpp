/*
 * Brings levels into the world and reports their coming and going to the level service. The
 * template controller instantiates an object under its own and reports within the same call. The
 * scene controller asks the scene service and reports only when the matching scene event arrives,
 * using OnceForScene to turn a recurring event into a single callback.
 */
#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/levels/OnceForScene.h"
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
  // The instance goes before the level is checked, so it is removed even if Initialize has since
  // set the level to null; only the report needs a level.
  if (auto* instance = currentLevelRef.Get()) eng::Destroy(instance);
  currentLevelRef.Reset();
  if (!level) return;
  if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelUnLoaded(*level);
}

// A level scene sits at order index 1, above the game scene, behind the
// loading panel; leaving it reloads the game scene, which unloads it.
void SceneLevelController::LoadLevel() {
  const SceneLevel* level = CurrentLevel();
  auto* scenes = Pelno::GetService<SceneService>();
  if (!level || !scenes) return;
  currentLevelRef = level->scene;
  // Subscribed before the load is requested, so an event raised during that call is not missed.
  // The connection is kept in waiting_, which UnloadLevel reuses for its own wait.
  waiting_ = OnceForScene(scenes->OnSceneLoaded, level->scene, [level](eng::Scene& scene) {
    if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelLoaded(*level, {nullptr, &scene});
  });
  scenes->LoadScene(level->scene, 1, true, true);
}

void SceneLevelController::UnloadLevel() {
  const SceneLevel* level = CurrentLevel();
  auto* scenes = Pelno::GetService<SceneService>();
  if (!level || !scenes) return;
  waiting_ = OnceForScene(scenes->OnSceneUnLoaded, level->scene, [level](eng::Scene&) {
    if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelUnLoaded(*level);
  });
  scenes->LoadGameScene(true);
}

eng::ScopedConnection OnceForScene(eng::Event<eng::Scene&>& event, const std::string& scene,
                                   std::function<void(eng::Scene&)> then) {
  // Loaded scenes are compared by path, so the given name is resolved to one first.
  const std::string path = eng::Engine::Current().scenes().ResolvePath(scene);
  // The handler needs its own connection, which exists only after Subscribe returns; the shared
  // holder is filled then and read when the event fires.
  auto done = std::make_shared<eng::Connection>();
  *done = event.Subscribe([path, done, then = std::move(then)](eng::Scene& happened) {
    if (happened.path() != path) return;
    done->Disconnect();
    then(happened);
  });
  return eng::ScopedConnection(*done);
}

} // namespace game
