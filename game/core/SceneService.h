#pragma once
// Keeps the game's scenes in order. Scenes are loaded side by side:
// - permanent scenes load once, synchronously, at start-up and stay;
// - active scenes form a stack, bottom first; loading at order index k
//   first unloads every active scene from the top down to position k (when
//   the scene at k is still open), then loads the new scene on top. Index 0
//   replaces the whole stack (the game scene), 1 everything above it, ...;
// - the character scene can be kept through that unloading (mini-games).
//
// Guarantees:
// - A scene whose load is in flight is never loaded twice: the request logs
//   "NAME is already loading!" (checked at the request and again after the
//   unloading step). A scene outside the build list logs "NAME is not a
//   valid scene!" and nothing is unloaded or loaded.
// - A load shown behind the loading panel waits until more than three frames
//   have been rendered, so the panel exists and has drawn; without a panel
//   the load runs alone.
// - A scene is made active only when no other load is in flight.
// - OnGameSceneLoaded (OnGameSceneUnLoaded) is raised before OnSceneLoaded
//   (OnSceneUnLoaded) for the game scene.
// - Reloading the game scene first returns every pooled object to the pool.
//
// The service must sit in a scene that is never unloaded: its routines run
// on it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"

namespace game {

class SceneService : public BaseService<SceneService> {
public:
  ENG_TYPE(SceneService)

  eng::Event<eng::Scene&> OnSceneLoaded;
  eng::Event<eng::Scene&> OnSceneUnLoaded;
  eng::Event<eng::Scene&> OnGameSceneLoaded;
  eng::Event<eng::Scene&> OnGameSceneUnLoaded;

  bool ShouldLoadMetaScene() const { return shouldLoadMetaScene; }
  void SetShouldLoadMetaScene(bool value) { shouldLoadMetaScene = value; }

  // The scene references of the settings asset (empty without one).
  std::vector<std::string> PermanentScenes() const;
  std::string MainScene() const;
  std::string InitialScene() const;
  std::string GameScene() const;
  std::string MetaScene() const;
  std::string CharacterScene() const;

  const std::vector<std::string>& ActiveScenes() const { return activeScenes; } ///< bottom first
  const std::vector<std::string>& LoadingScenes() const { return loadingScenes; }
  bool IsCharacterSceneKept() const { return keepCharacterScene; }

  void LoadScene(const std::string& sceneName, int sceneOrderIndex, bool showLoading, bool setActiveScene);
  void LoadGameScene(bool showAds);
  void CleanAndReload();
  void LoadMetaScene(bool withGameScene);
  void KeepCharacterScene(bool keep) { keepCharacterScene = keep; }
  bool IsSceneLoading(const std::string& sceneNameOrPath) const;
  bool IsSceneOpen(const std::string& sceneNameOrPath) const;
  bool IsSceneValid(const std::string& sceneNameOrPath) const;

  eng::Routine CRLoadSceneAsync(std::string sceneName, int sceneOrderIndex, bool setActiveScene);
  eng::Routine CRLoadSceneAsyncWithLoading(std::string sceneName, int sceneOrderIndex, bool setActiveScene);

  void Initialize() override;
  void DeInitialize() override;

  static constexpr int kFramesBeforeLoadingPanel = 3; ///< rendered frames the loading panel needs
  static constexpr float kLoadingPanelHold = 0.1f;    ///< real seconds the panel stays after a load

private:
  void LoadPermanentScenes();
  eng::Routine CRUnloadFrom(int sceneOrderIndex);
  void HandleLoaded(eng::Scene& scene);
  void HandleUnloaded(eng::Scene& scene);
  bool IsGameScene(const eng::Scene& scene) const;

  bool shouldLoadMetaScene = true;
  std::vector<std::shared_ptr<eng::LoadOperation>> loadingOperations;
  bool keepCharacterScene = false;
  std::vector<std::string> loadingScenes;
  std::vector<std::string> activeScenes;
  eng::Connection loadedConnection_, unloadedConnection_;
};

} // namespace game
