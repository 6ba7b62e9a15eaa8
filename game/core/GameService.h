#pragma once
// The game state and the run counters.
//
// Setting CurrentGameState stores the value and then raises
// OnGameStateChanged, on every set, also when the value does not change;
// the save service writes the file on each one. The run operations
// (StartGame, WinGame, FailGame, SkipGame) report the current story to the
// publisher before they change the state; they need the level service's
// current story, and without one they log an error and change nothing.
//
// The game service lives in a permanent scene, so it outlives the game
// scene: when the game scene (or the initial scene, the first game scene of
// a run) is unloaded by a reload after a story, it goes back to Ready, as a
// freshly registered one would, before the new game scene's services start.
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "game/core/BaseService.h"
#include "game/core/GameState.h"

namespace game {

class ILevelService;

class GameService : public BaseService<GameService> {
public:
  ENG_TYPE(GameService)

  eng::Event<GameState> OnGameStateChanged;
  eng::Event<int> OnCharacterChosen; ///< the first-run choice was made (or changed): the choice

  GameState CurrentGameState() const { return currentGameState; }
  void SetCurrentGameState(GameState state);
  int GamesStarted() const { return gamesStarted; }
  int GamesWon() const { return gamesWon; }
  int GamesFailed() const { return gamesFailed; }
  int GamesSkipped() const { return gamesSkipped; }
  bool IsCharacterSelected() const { return isCharacterSelected; }
  void SetIsCharacterSelected(bool selected) { isCharacterSelected = selected; }
  // Which streamer the player chose at the first start: 0 the first look, 1 the second.
  int ChosenCharacter() const { return chosenCharacter; }
  void SetChosenCharacter(int choice) {
    chosenCharacter = choice;
    OnCharacterChosen.Raise(choice);
  }

  bool IsGamePlaying() const { return currentGameState == GameState::Playing; }
  bool IsGamePaused() const { return currentGameState == GameState::Paused; }
  bool IsGameWon() const { return currentGameState == GameState::Won; }
  bool IsGameFailed() const { return currentGameState == GameState::Failed; }
  bool IsGameSkipped() const { return currentGameState == GameState::Skipped; }

  void Initialize() override;
  void InitGame();
  void StartGame();
  void PauseGame();
  void ResumeGame();
  void WinGame();
  void FailGame();
  void SkipGame();

private:
  ILevelService* StoryLevelService(const char* operation) const;
  void OnSceneUnloaded(const eng::Scene& scene);

  GameState currentGameState = GameState::Ready;
  bool isCharacterSelected = false;
  SAVED_AS("Pelno.GameService.ChracterSelected", isCharacterSelected);
  int chosenCharacter = 0;
  SAVED_AS("Pelno.GameService.ChosenCharacter", chosenCharacter);
  int gamesStarted = 0;
  SAVED_COUNT("Pelno.GameService.GamesStarted", gamesStarted);
  int gamesWon = 0;
  SAVED_COUNT("Pelno.GameService.GamesWon", gamesWon);
  int gamesFailed = 0;
  SAVED_COUNT("Pelno.GameService.GamesFailed", gamesFailed);
  int gamesSkipped = 0;
  SAVED_COUNT("Pelno.GameService.GamesSkipped", gamesSkipped);
};

} // namespace game
