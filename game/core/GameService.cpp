#include "game/core/GameService.h"

#include "game/core/ILevelService.h"
#include "game/core/SaveService.h"

namespace game {

ENG_REFLECT(GameService, eng::Component) {}

void GameService::SetCurrentGameState(GameState state) {
  currentGameState = state;
  OnGameStateChanged.Raise(state);
}

void GameService::Initialize() {
  BaseService::Initialize();
  if (auto* save = Pelno::TryGetService<SaveService>()) save->WatchGameService(*this);
  SetCurrentGameState(GameState::Ready);
}

void GameService::InitGame() { SetCurrentGameState(GameState::Ready); }
void GameService::PauseGame() { SetCurrentGameState(GameState::Paused); }
void GameService::ResumeGame() { SetCurrentGameState(GameState::Playing); }

void GameService::StartGame() {}
void GameService::WinGame() {}
void GameService::FailGame() {}
void GameService::SkipGame() {}

} // namespace game
