#pragma once
// The level handler of a mini-game scene: plays the level's mini-games in
// the order the level lists them and ends the level.
//
// When it becomes active it registers with the level service's
// MiniGameLevelController and listens to the game state; every change to
// Playing (the controller starts the game after registering) starts the
// level from its first mini-game, also when the level is already running
// (what plays is stopped first). A mini-game's end starts the next one or,
// after the last, completes the level; a failed mini-game does not stop
// the level, only a failed step does, which completes it as failed at once.
// The level's end is announced once the WaitUntil routine (one frame when
// none) is over. Full-screen ads are offered at the end of each mini-game
// (hasAdOnMiniGameComplete, and not on the first story unless
// hasAdInFirstLevel) and never waited for.
#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"
#include "game/minigames/BaseMiniGameHandler.h"
#include "game/minigames/IMiniGameLevelHandler.h"
#include "game/minigames/MiniGameAds.h"
#include "game/minigames/MiniGameLevelController.h"
#include "game/room/cameras/CameraService.h"

namespace game {

template <class T> class BaseMiniGameLevelHandler : public eng::Component, public IMiniGameLevelHandler<T> {
public:
  // Waited for before the level's end is announced; none waits one frame.
  std::function<eng::Routine()> WaitUntil;

  std::vector<eng::Ref<BaseMiniGameHandler>> miniGames; ///< one per entry of the level's order
  eng::Ref<BaseMiniGameHandler> currentMiniGame;
  int miniGameIndex = 0;
  int miniGameCountInLevel = 0;

  eng::Event<int>& OnLevelStart() override { return onLevelStart_; }
  eng::Event<int, int>& OnMiniGameStart() override { return onMiniGameStart_; }
  eng::Event<int>& OnStepStart() override { return onStepStart_; }
  eng::Event<int, bool>& OnStepComplete() override { return onStepComplete_; }
  eng::Event<int, int, bool>& OnMiniGameComplete() override { return onMiniGameComplete_; }
  eng::Event<int, bool>& OnLevelComplete() override { return onLevelComplete_; }

  const T* GetCurrentLevel() const { return currentLevel; }

  void Init(const T& level) override {
    currentLevel = &level;
    FetchMiniGames();
    if (auto* cameras = Pelno::FindService<CameraService>()) cameras->LevelLoaded();
  }

protected:
  const T* currentLevel = nullptr;

  void OnEnable() override {
    if constexpr (std::is_same_v<T, MiniGameLevel>) {
      auto* levels = Pelno::GetService<LevelService>();
      if (auto* controller = levels ? levels->GetController<MiniGameLevelController>() : nullptr)
        controller->RegisterLevelHandler(*this);
      else eng::Log::Error("No mini-game level controller to register the level handler with");
    }
    if (auto* game = Pelno::GetService<GameService>())
      stateConnection_ = game->OnGameStateChanged.Subscribe([this](GameState state) {
        if (state == GameState::Playing) StartLevel();
      });
  }
  void OnDisable() override { stateConnection_ = {}; }

  virtual void LevelStarted() {
    StopAll();
    miniGameIndex = 0;
    StartNextMiniGame();
  }

  virtual void LevelCompleted(bool isFail) {
    if (finishing_) return; // a failed step already ended it
    finishing_ = true;
    finish_ = StartRoutine(CRLevelCompleted(isFail));
  }

private:
  void StartLevel() {
    onLevelStart_.Raise(StoryIndex());
    LevelStarted();
  }

  static int StoryIndex() {
    auto* levels = Pelno::TryGetService<LevelService>();
    return levels ? levels->CurrentStoryIndex() : 0;
  }

  // Every id of the order takes the first active mini-game below with that id.
  void FetchMiniGames() {
    miniGames.clear();
    const auto found = object().template GetComponentsInChildren<BaseMiniGameHandler>();
    miniGameCountInLevel = static_cast<int>(currentLevel->MiniGameOrder().size());
    for (int id : currentLevel->MiniGameOrder()) {
      auto it = std::find_if(found.begin(), found.end(), [id](auto* m) { return m->MiniGameId() == id; });
      if (it == found.end()) {
        eng::Log::Error("Level '" + currentLevel->ID() + "' lists mini-game " + std::to_string(id) +
                        ", which its scene does not have");
        miniGames.emplace_back();
        continue;
      }
      miniGames.emplace_back(*it);
      (*it)->Init(*this);
    }
  }

  void StopAll() {
    finish_.Stop();
    finishing_ = false;
    Unhook();
    for (auto& m : miniGames)
      if (m) m->StopSteps();
  }

  void Unhook() {
    for (auto& c : miniGameConnections_) c.Disconnect();
    miniGameConnections_.clear();
  }

  void StartNextMiniGame() {
    Unhook();
    if (miniGameIndex >= static_cast<int>(miniGames.size())) return LevelCompleted(false);
    currentMiniGame = miniGames[static_cast<std::size_t>(miniGameIndex)];
    BaseMiniGameHandler* miniGame = currentMiniGame.Get();
    if (!miniGame) { // listed but missing (logged at Init): counts as done
      ++miniGameIndex;
      return StartNextMiniGame();
    }
    onMiniGameStart_.Raise(miniGame->MiniGameId(), miniGameIndex);
    miniGameConnections_.push_back(
        miniGame->OnMiniGameComplete.Subscribe([this](int id, bool isFail) { MiniGameCompleted(id, isFail); }));
    miniGameConnections_.push_back(
        miniGame->OnStepComplete.Subscribe([this](int step, bool isFail) { StepCompleted(step, isFail); }));
    miniGameConnections_.push_back(miniGame->OnStepStart.Subscribe([this](int step) { onStepStart_.Raise(step); }));
    miniGame->Activate();
  }

  void MiniGameCompleted(int id, bool isFail) {
    Unhook();
    const bool ad = MiniGameAds::Allowed(&PelnoFrameworkSettings::hasAdOnMiniGameComplete);
    onMiniGameComplete_.Raise(id, miniGameIndex, isFail);
    ++miniGameIndex;
    if (miniGameIndex < static_cast<int>(miniGames.size())) StartNextMiniGame();
    else LevelCompleted(false);
    if (ad) MiniGameAds::Show("minigamecompleted_interstitial");
  }

  void StepCompleted(int stepIndex, bool isFailed) {
    if (isFailed) LevelCompleted(true);
    onStepComplete_.Raise(stepIndex, isFailed);
  }

  eng::Routine CRLevelCompleted(bool isFail) {
    if (WaitUntil) co_await StartRoutine(WaitUntil());
    else co_await eng::NextFrame();
    onLevelComplete_.Raise(StoryIndex(), isFail);
  }

  eng::Event<int> onLevelStart_;
  eng::Event<int, int> onMiniGameStart_;
  eng::Event<int> onStepStart_;
  eng::Event<int, bool> onStepComplete_;
  eng::Event<int, int, bool> onMiniGameComplete_;
  eng::Event<int, bool> onLevelComplete_;
  std::vector<eng::Connection> miniGameConnections_;
  eng::ScopedConnection stateConnection_;
  eng::RoutineHandle finish_;
  bool finishing_ = false;
};

} // namespace game
