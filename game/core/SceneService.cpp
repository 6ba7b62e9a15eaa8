/*
 * Loads and unloads scenes through the engine's scene manager and keeps the loaded ones in a
 * stack. A request starts a routine that may first raise the loading panel, then unloads the stack
 * down to the asked position, loads the new scene and pushes it on top. The names in loadingScenes
 * both turn away duplicate requests and hold back unloading until they are gone. Initialize has to
 * run before the manager's load and unload events are passed on.
 */
#include "game/core/SceneService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/ILevelService.h"
#include "game/core/ILoadingScreen.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

ENG_REFLECT(SceneService, eng::Component) {}

namespace {
eng::SceneManager& Scenes() { return eng::Engine::Current().scenes(); }

// Calls the given PelnoSettings getter; without a settings asset the result is an empty string,
// which callers test for as "no such scene".
template <class F> std::string FromSettings(F field) {
  const PelnoSettings* settings = Pelno::Settings();
  return settings ? (settings->*field)() : std::string();
}

ILoadingScreen* LoadingPanel() { return eng::FindObjectOfType<ILoadingScreen>(); }
} // namespace

// ---- settings --------------------------------------------------------------

std::vector<std::string> SceneService::PermanentScenes() const {
  const PelnoSettings* settings = Pelno::Settings();
  return settings ? settings->PermanentScenes() : std::vector<std::string>{};
}
std::string SceneService::MainScene() const { return FromSettings(&PelnoSettings::MainScene); }
std::string SceneService::InitialScene() const { return FromSettings(&PelnoSettings::InitialScene); }
std::string SceneService::GameScene() const { return FromSettings(&PelnoSettings::GameScene); }
std::string SceneService::MetaScene() const { return FromSettings(&PelnoSettings::MetaScene); }
std::string SceneService::CharacterScene() const { return FromSettings(&PelnoSettings::CharacterScene); }

// ---- start-up --------------------------------------------------------------

void SceneService::Initialize() {
  // Subscribed before the first load below, so the permanent scenes are announced too.
  loadedConnection_ = Scenes().sceneLoaded.Subscribe([this](eng::Scene& s) { HandleLoaded(s); });
  unloadedConnection_ = Scenes().sceneUnloaded.Subscribe([this](eng::Scene& s) { HandleUnloaded(s); });
  LoadPermanentScenes();
  if (const std::string initial = InitialScene(); !initial.empty())
    StartRoutine(CRLoadSceneAsyncWithLoading(initial, 0, true));
}

void SceneService::DeInitialize() {
  // Both handlers capture this, so they must not stay subscribed once the service is gone.
  loadedConnection_.Disconnect();
  unloadedConnection_.Disconnect();
}

void SceneService::LoadPermanentScenes() {
  // These scenes never enter activeScenes, which is why no unloading by index can reach them.
  for (const std::string& scene : PermanentScenes())
    if (!IsSceneOpen(scene) && IsSceneValid(scene)) Scenes().LoadScene(scene);
}

// ---- queries ---------------------------------------------------------------

bool SceneService::IsSceneLoading(const std::string& sceneNameOrPath) const {
  // Compares the exact string the load was requested with; names and paths are not resolved here.
  return std::ranges::find(loadingScenes, sceneNameOrPath) != loadingScenes.end();
}

bool SceneService::IsSceneOpen(const std::string& sceneNameOrPath) const { return Scenes().IsOpen(sceneNameOrPath); }

bool SceneService::IsSceneValid(const std::string& sceneNameOrPath) const { return Scenes().IsValid(sceneNameOrPath); }

bool SceneService::IsGameScene(const eng::Scene& scene) const {
  // With no game scene configured, no scene counts as one.
  const std::string game = GameScene();
  return !game.empty() && scene.path() == Scenes().ResolvePath(game);
}

// ---- requests --------------------------------------------------------------

void SceneService::LoadScene(const std::string& sceneName, int sceneOrderIndex, bool showLoading, bool setActiveScene) {
  if (IsSceneLoading(sceneName)) {
    eng::Log::Warning(sceneName + " is already loading!");
    return;
  }
  StartRoutine(showLoading ? CRLoadSceneAsyncWithLoading(sceneName, sceneOrderIndex, setActiveScene)
                           : CRLoadSceneAsync(sceneName, sceneOrderIndex, setActiveScene));
}

void SceneService::LoadGameScene(bool showAds) {
  if (showAds && PelnoFramework::Settings().hasAdOnGameSceneReload) {
    // The ad may end after this service is destroyed, so the callback holds a Ref and tests it
    // before use.
    eng::Ref<SceneService> self(this);
    PelnoFramework::ShowInterstitial("gamescenereloaded_interstitial", [self] {
      if (self) self->CleanAndReload();
    });
    return;
  }
  CleanAndReload();
}

void SceneService::CleanAndReload() {
  eng::ObjectPool::Get().DespawnAll();
  LoadScene(GameScene(), 0, true, true);
}

void SceneService::LoadMetaScene(bool withGameScene) {
  if (!withGameScene) {
    // Index 1 keeps the scene at the bottom of the stack and replaces everything above it.
    LoadScene(MetaScene(), 1, true, true);
    return;
  }
  eng::ObjectPool::Get().DespawnAll();
  shouldLoadMetaScene = true;
  LoadGameScene(false);
}

// ---- routines --------------------------------------------------------------

eng::Routine SceneService::CRUnloadFrom(int sceneOrderIndex) {
  // A scene still on its way (the room that the game scene opens) joins the
  // stack when it arrives; unloading before that would leave it behind, and
  // the next load would bring in a second copy.
  if (!loadingScenes.empty()) co_await eng::WaitUntil([this] { return loadingScenes.empty(); });
  const std::string character = CharacterScene();
  // From the top down: with [A, B, C] and index 1, C goes, then B, and A stays. A kept character
  // scene is stepped over and remains in the stack below the new scene.
  for (int i = static_cast<int>(activeScenes.size()) - 1; i >= sceneOrderIndex; --i) {
    if (i >= static_cast<int>(activeScenes.size())) continue; // another routine shortened the stack
    const std::string name = activeScenes[i];
    if (keepCharacterScene && !character.empty() && name == character) continue;
    auto unload = Scenes().UnloadSceneAsync(name);
    // Taken off the stack before the wait, so another routine running meanwhile does not unload it
    // a second time.
    activeScenes.erase(activeScenes.begin() + i);
    co_await unload;
  }
}

// The name is taken by value because the routine outlives the caller's string, often a temporary
// such as GameScene().
eng::Routine SceneService::CRLoadSceneAsync(std::string sceneName, int sceneOrderIndex, bool setActiveScene) {
  if (!IsSceneValid(sceneName)) {
    eng::Log::Error(sceneName + " is not a valid scene!");
    co_return;
  }
  // An index at or past the top has nothing to unload: the first load, index 0 on an empty stack,
  // goes straight on.
  if (sceneOrderIndex >= 0 && sceneOrderIndex < static_cast<int>(activeScenes.size()) &&
      IsSceneOpen(activeScenes[sceneOrderIndex]))
    co_await CRUnloadFrom(sceneOrderIndex);
  // The unloading above can suspend, and another request for this scene may have started in that
  // time.
  if (IsSceneLoading(sceneName)) {
    eng::Log::Warning(sceneName + " is already loading!");
    co_return;
  }
  loadingScenes.push_back(sceneName);
  auto load = Scenes().LoadSceneAsync(sceneName);
  PelnoFramework::ReportSceneLoading(load);
  loadingOperations.push_back(load);
  co_await load;
  // Both entries go before the failure check; a name left behind would block later loads of this
  // scene and keep CRUnloadFrom waiting forever.
  std::erase(loadingOperations, load);
  std::erase(loadingScenes, sceneName);
  if (load->failed()) co_return; // the engine said why; a scene that never came is not stacked
  activeScenes.push_back(sceneName);
  // The scenes it opens in turn (the game scene's level service opens the
  // meta scene once its story has loaded) are part of this load.
  co_await eng::WaitUntil([this] {
    // Looked up on each poll, since the scene just loaded may bring the service with it; without
    // one, only the loads are waited for.
    const auto* levels = Pelno::TryGetService<ILevelService>();
    return std::ranges::all_of(loadingOperations, [](const auto& op) { return op->isDone(); }) &&
        !(levels && levels->IsPreparingStory());
  });
  eng::Scene* scene = Scenes().GetSceneByName(sceneName);
  // The caller may have passed something other than the plain name, so the resolved path is tried
  // next.
  if (!scene) scene = Scenes().GetSceneByPath(Scenes().ResolvePath(sceneName));
  if (scene && setActiveScene) Scenes().SetActiveScene(scene);
}

eng::Routine SceneService::CRLoadSceneAsyncWithLoading(std::string sceneName, int sceneOrderIndex,
                                                       bool setActiveScene) {
  co_await eng::WaitUntil([] { return eng::Engine::Current().renderedFrames() > kFramesBeforeLoadingPanel; });
  // Until the panel covers the screen; a panel that ended hidden is asked again.
  for (auto panel = LoadingPanel(); panel && !panel->IsVisible(); panel = LoadingPanel()) {
    // Asked only when it is not already appearing, so the animation is not restarted every frame.
    if (!panel->IsAppearing()) panel->Appear();
    co_await eng::NextFrame();
  }
  co_await CRLoadSceneAsync(sceneName, sceneOrderIndex, setActiveScene);
  co_await eng::WaitSecondsRealtime(kLoadingPanelHold);
  // Looked up again because the panel may have gone during the load. This also runs after a
  // refused or failed load, so the panel does not stay up.
  if (auto panel = LoadingPanel(); panel && panel->IsVisible()) panel->Disappear();
}

// ---- notifications -------------------------------------------------------------

void SceneService::HandleLoaded(eng::Scene& scene) {
  if (IsGameScene(scene)) OnGameSceneLoaded.Raise(scene);
  OnSceneLoaded.Raise(scene);
}

void SceneService::HandleUnloaded(eng::Scene& scene) {
  if (IsGameScene(scene)) OnGameSceneUnLoaded.Raise(scene);
  OnSceneUnLoaded.Raise(scene);
}

} // namespace game
