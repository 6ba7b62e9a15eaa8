/*
 * Connects a mini-game level to the scene, level and game services. LoadLevel and UnloadLevel
 * request a scene change and tell the level service when it has happened. The scene's level
 * handler registers itself here, receives the level and gets the game started after a short delay;
 * its OnLevelComplete then leads to LevelCompleted, which settles the game's result.
 */
#include "game/minigames/MiniGameLevelController.h"

#include "engine/core/Engine.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/levels/OnceForScene.h"
#include "game/minigames/MiniGameAds.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/LSEventService.h"

namespace game {

ENG_REFLECT(MiniGameLevelController, eng::Component) {}

void MiniGameLevelController::LoadLevel() {
  const MiniGameLevel* level = CurrentLevel();
  auto* scenes = Pelno::GetService<SceneService>();
  if (!level || !scenes) return;
  // Subscribed before the load is requested, so the scene's event cannot be missed even if it
  // comes at once.
  waiting_ = OnceForScene(scenes->OnSceneLoaded, level->MiniGameScene(), [level](eng::Scene& scene) {
    if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelLoaded(*level, {nullptr, &scene});
  });
  scenes->LoadScene(level->MiniGameScene(), 1, true, true);
}

void MiniGameLevelController::UnloadLevel() {
  const MiniGameLevel* level = CurrentLevel();
  auto* scenes = Pelno::GetService<SceneService>();
  if (!level || !scenes) return;
  // Leaving means loading the game scene; the level is reported as unloaded when its own scene's
  // unload event arrives.
  waiting_ = OnceForScene(scenes->OnSceneUnLoaded, level->MiniGameScene(), [level](eng::Scene&) {
    if (auto* levels = Pelno::GetService<LevelService>()) levels->LevelUnLoaded(*level);
  });
  scenes->LoadGameScene(true);
}

void MiniGameLevelController::RegisterLevelHandler(IMiniGameLevelHandler<MiniGameLevel>& handler) {
  levelHandler = &handler;
  // The handler gets its level before the game is started, so its order of mini-games is known by
  // the time play begins.
  if (const MiniGameLevel* level = CurrentLevel()) handler.Init(*level);
  else eng::Log::Error("A mini-game level handler registered, but no mini-game level was loaded");
  Track(
      handler.OnLevelComplete().Subscribe([this](int storyIndex, bool isFail) { LevelCompleted(storyIndex, isFail); }));
  if (OnInitializationComplete) OnInitializationComplete();
  StartRoutine(CRStartGame());
}

eng::Routine MiniGameLevelController::CRStartGame() {
  co_await eng::WaitSeconds(kStartDelay);
  auto* game = Pelno::GetService<GameService>();
  if (!game) co_return;
  // A story run handed over to this level: it goes on, it does not start again.
  if (game->IsGamePlaying()) game->SetCurrentGameState(GameState::Playing);
  else game->StartGame();
}

void MiniGameLevelController::SkipLevel() {
  if (auto* game = Pelno::GetService<GameService>()) game->SkipGame();
}

void MiniGameLevelController::LevelCompleted(int, bool isFail) {
  // Read before the game is told the result, so nothing that call sets off can change the choice.
  const bool ad = PelnoFramework::Settings().hasAdOnLevelComplete;
  auto* game = Pelno::GetService<GameService>();
  if (game) isFail ? game->FailGame() : game->WinGame();
  if (auto* events = Pelno::TryGetService<LSEventService>()) {
    if (isFail) events->Presenter().ShowLevelFail();
    else events->Presenter().ShowLevelComplete();
  }
  // Requested last, after the result screen, and without MiniGameAds::Allowed, so the first-story
  // rule does not apply here.
  if (ad) MiniGameAds::Show("levelcompleted_interstitial");
}

} // namespace game
