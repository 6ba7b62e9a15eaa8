#include "game/core/GameService.h"

#include "game/core/DataService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/ILevelService.h"
#include "game/core/SaveService.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

ENG_REFLECT(GameService, eng::Component) {}

void GameService::SetCurrentGameState(GameState state) {
  currentGameState = state;
  OnGameStateChanged.Raise(state);
}

void GameService::Initialize() {
  BaseService::Initialize();
  if (auto* save = Pelno::TryGetService<SaveService>()) save->WatchGameService(*this);
  Listen(eng::Engine::Current().scenes().sceneUnloaded, [this](eng::Scene& scene) { OnSceneUnloaded(scene); });
  SetCurrentGameState(GameState::Ready);
}

// The initial scene is the first game scene of a run: the reload after the
// first story unloads it instead of the game scene.
void GameService::OnSceneUnloaded(const eng::Scene& scene) {
  const PelnoSettings* settings = Pelno::Settings();
  if (!settings || scene.path().empty()) return;
  if (scene.path() == settings->GameScene() || scene.path() == settings->InitialScene())
    SetCurrentGameState(GameState::Ready);
}

void GameService::InitGame() { SetCurrentGameState(GameState::Ready); }
void GameService::PauseGame() { SetCurrentGameState(GameState::Paused); }
void GameService::ResumeGame() { SetCurrentGameState(GameState::Playing); }

// The story the publisher hears about; null (logged) when there is none,
// and the operation is then skipped.
ILevelService* GameService::StoryLevelService(const char* operation) const {
  auto* levels = Pelno::GetService<ILevelService>();
  if (levels && levels->HasCurrentStory()) return levels;
  eng::Log::Error(std::string(operation) + " skipped: there is no current story to report.");
  return nullptr;
}

void GameService::StartGame() {
  ILevelService* levels = StoryLevelService("StartGame");
  if (!levels) return;
  gamesStarted = ExtensionHelpers::AddSaturated(gamesStarted, 1);
  PelnoFramework::OnGameStarted(levels->CurrentStoryIndex(), levels->CurrentStoryID(), "");
  if (auto* data = Pelno::GetService<DataService>()) data->SetIsNewUser(false);
  SetCurrentGameState(GameState::Playing);
}

void GameService::WinGame() {
  ILevelService* levels = StoryLevelService("WinGame");
  if (!levels) return;
  PelnoFramework::OnGamePlayed(levels->CurrentStoryIndex(), levels->CurrentStoryID(), true, "", true);
  levels->AdvanceStoryIndex();
  gamesWon = ExtensionHelpers::AddSaturated(gamesWon, 1);
  SetCurrentGameState(GameState::Won);
}

void GameService::FailGame() {
  ILevelService* levels = StoryLevelService("FailGame");
  if (!levels) return;
  PelnoFramework::OnGamePlayed(levels->CurrentStoryIndex(), levels->CurrentStoryID(), false, "", true);
  gamesFailed = ExtensionHelpers::AddSaturated(gamesFailed, 1);
  SetCurrentGameState(GameState::Failed);
}

// A skip from outside a run reports a start first, so every reported end
// has its start.
void GameService::SkipGame() {
  ILevelService* levels = StoryLevelService("SkipGame");
  if (!levels) return;
  const int index = levels->CurrentStoryIndex();
  const std::string id = levels->CurrentStoryID();
  if (currentGameState != GameState::Playing) PelnoFramework::OnGameStarted(index, id, "");
  PelnoFramework::OnGamePlayed(index, id, false, "skipped", true);
  levels->AdvanceStoryIndex();
  gamesSkipped = ExtensionHelpers::AddSaturated(gamesSkipped, 1);
  SetCurrentGameState(GameState::Skipped);
}

} // namespace game
