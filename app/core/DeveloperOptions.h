#pragma once
// The developer options, the actions of the developer panel (F1 in the
// window, --dev): each does one thing to the running game, the way the
// game's own code would through its services, and returns what it did in
// the words the panel shows ("Story won", "Time scale 2x"). One that cannot
// act now (no story running, no such event, no currency) changes nothing
// and says why.
//
// Clearing the save cannot happen inside a running game: every service
// writes its fields back when it goes, so the file would come straight
// back. ClearSave therefore ends the session; the program deletes the save
// once the game has shut down (FinishSession) and starts again from a
// fresh save.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/GameState.h"

namespace app {

class DeveloperOptions {
public:
  explicit DeveloperOptions(eng::Engine& engine) : engine_(engine) {}

  // ---- The running story ----
  std::string WinStory();
  std::string FailStory();
  std::string SkipStory(); // counts as skipped, moves to the next story and reloads the game scene
  std::string JumpToEvent(const std::string& eventId); // the event becomes the story's step (and decides the run)
  std::vector<std::string> CurrentStoryEvents() const; // ids, for the panel's list

  // ---- The game ----
  std::string SetGameState(game::GameState state);
  std::string SetTimeScale(float scale);  ///< [>= 0]; the speed-up button sets it back to 1 when released
  std::string SetCurrency(double amount); ///< the game's first currency, at once [>= 0]
  std::string SetStoryIndex(int index);   ///< [>= 0]; the game scene reloads with that story
  std::string SetStreamNumbers(float happiness, float watcherPleasure, double watcherCount);
  std::string ClearSave();
  std::string ShowTestInterstitial();
  std::string ShowTestRewardedVideo();

  // ---- The program's side ----
  // After the engine has shut down: when ClearSave asked for it, deletes the
  // save and returns true (start the game again), else false.
  static bool FinishSession();

private:
  eng::Engine& engine_;
};

} // namespace app
