/*
 * Carries out developer commands on the running game and answers most of them with a line of text
 * for display. Each command looks up the services it needs at the moment it is called and gives a
 * plain reply when one is missing. Commands that change the story order drop the open run first
 * and reload the game scene last. Clearing the save takes two steps: ClearSave sets a flag and
 * asks the engine to quit, and FinishSession does the deleting.
 */
#include "app/core/DeveloperOptions.h"

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/core/SceneService.h"
#include "game/economy/CurrencyService.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/LSEventService.h"
#include "game/story/StoryData.h"
#include "game/stream/LSService.h"

namespace app {
namespace {

constexpr const char* kNoStory = "No story is running";

// Links ClearSave to FinishSession. It lives outside the class, so it doesn't depend on any one
// DeveloperOptions object.
bool clearSaveAtExit = false;

// The event service of a running story, else null.
game::LSEventService* RunningStory() {
  auto* game = game::Pelno::FindService<game::GameService>();
  // Only Playing counts as running, so winning, failing or jumping in a paused story gets the "no
  // story" reply.
  if (!game || game->CurrentGameState() != game::GameState::Playing) return nullptr;
  return game::Pelno::FindService<game::LSEventService>();
}

std::string EndRunningStory(bool won) {
  auto* events = RunningStory();
  if (!events) return kNoStory;
  events->EndStory(won);
  return won ? "Story won" : "Story failed";
}

// The game scene starts again, as after a story.
void ReloadGameScene() {
  if (auto* scenes = game::Pelno::FindService<game::SceneService>()) scenes->LoadGameScene(false);
}

} // namespace

std::string DeveloperOptions::WinStory() { return EndRunningStory(true); }

std::string DeveloperOptions::FailStory() { return EndRunningStory(false); }

// Works without a running story too, as long as there is a current one. An open run is dropped,
// not ended as won or failed.
std::string DeveloperOptions::SkipStory() {
  auto* game = game::Pelno::FindService<game::GameService>();
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (!game || !levels || !levels->HasCurrentStory()) return "No story to skip";
  if (auto* events = RunningStory()) events->DropRun();
  // Taken before SkipGame, because the reply names the story that was skipped together with the
  // index in force afterwards.
  const std::string skipped = levels->CurrentStoryID();
  game->SkipGame();
  ReloadGameScene();
  return fmt::format("Story '{}' skipped; story index {} comes next", skipped, levels->CurrentStoryIndex());
}

// Needs a running story, since it restarts the current one at the given event. A false result from
// StartStoryAt is reported as an unknown event id.
std::string DeveloperOptions::JumpToEvent(const std::string& eventId) {
  auto* events = RunningStory();
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (!events || !levels || !levels->CurrentStory()) return kNoStory;
  if (!events->StartStoryAt(*levels->CurrentStory(), eventId))
    return fmt::format("Story '{}' has no event '{}'", levels->CurrentStoryID(), eventId);
  return fmt::format("Jumped to event '{}'", eventId);
}

// Asks only for a current story, not a running one, so ids can be listed before play begins. With
// no story the list is empty.
std::vector<std::string> DeveloperOptions::CurrentStoryEvents() const {
  std::vector<std::string> ids;
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (levels && levels->CurrentStory())
    for (const auto& [id, event] : levels->CurrentStory()->events.byId) ids.push_back(id);
  return ids;
}

std::string DeveloperOptions::SetGameState(game::GameState state) {
  auto* game = game::Pelno::FindService<game::GameService>();
  if (!game) return "No game service";
  // Sets the state directly, without ending or dropping a run as the story commands do.
  game->SetCurrentGameState(state);
  const char* name = eng::EnumNames<game::GameState>::Name(state);
  // A value without a name is shown as its number, since building a string from a null pointer is
  // not allowed.
  return std::string("Game state ") + (name ? name : std::to_string(static_cast<int>(state)));
}

std::string DeveloperOptions::SetTimeScale(float scale) {
  eng::Time::SetTimeScale(scale);
  // The scale is read back from the engine, so the reply shows the value in force and not just the
  // one asked for.
  return fmt::format("Time scale {}x", eng::fmtnum::Plain(eng::Time::timeScale(), 2));
}

std::string DeveloperOptions::SetCurrency(double amount) {
  auto* currencies = game::Pelno::FindService<game::CurrencyService>();
  // Works on the currency at index 0 only; a missing service and a missing currency get the same
  // reply.
  game::PelnoCurrency* currency = currencies ? currencies->GetCurrency(0) : nullptr;
  if (!currency) return "No currency";
  currency->SetCurrency(amount, false);
  return fmt::format("Currency {}", eng::fmtnum::N0(currency->Currency()));
}

std::string DeveloperOptions::SetStoryIndex(int index) {
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (!levels) return "No level service";
  if (auto* events = RunningStory()) events->DropRun();
  // Negative input becomes 0, so -3 selects the first story. There is no upper limit here, and the
  // reply reads the index back from the service.
  levels->SetCurrentStoryIndex(std::max(index, 0));
  ReloadGameScene();
  return fmt::format("Story index {}; the game scene reloads", levels->CurrentStoryIndex());
}

std::string DeveloperOptions::SetStreamNumbers(float happiness, float watcherPleasure, double watcherCount) {
  auto* stream = game::Pelno::FindService<game::LSService>();
  if (!stream) return "No live stream";
  auto& data = stream->GetLiveStreamData();
  data.SetHappinessValue(happiness);
  data.SetWatcherPleasure(watcherPleasure);
  data.SetWatcherCount(watcherCount);
  // All three numbers are read back after being set, so the reply shows what the stream data now
  // holds.
  return fmt::format("Happiness {}, watcher pleasure {}, watchers {}", eng::fmtnum::Fixed2(data.happinessValue()),
                     eng::fmtnum::Fixed2(data.watcherPleasure()), eng::fmtnum::N0(data.watcherCount()));
}

// Deletes nothing itself; the save stays until FinishSession is called.
std::string DeveloperOptions::ClearSave() {
  clearSaveAtExit = true;
  engine_.Quit();
  return "The save is deleted once the game has shut down; it then starts from a fresh save";
}

// To be called once the game has shut down. Returns true only when a save deletion was asked for,
// and resets the flag first, so a second call returns false and deletes nothing.
bool DeveloperOptions::FinishSession() {
  if (!clearSaveAtExit) return false;
  clearSaveAtExit = false;
  game::SaveService::DeleteSave();
  return true;
}

std::string DeveloperOptions::ShowTestInterstitial() {
  // The reply doesn't wait for the ad. The callback captures nothing, so it can run later without
  // needing this object; its result goes to the log.
  game::PelnoFramework::ShowInterstitial("developer_test_interstitial",
                                         [] { eng::Log::Info("Test interstitial closed"); });
  return "Showing a test interstitial";
}

std::string DeveloperOptions::ShowTestRewardedVideo() {
  // Only logs whether the video was watched; no reward is given here.
  game::PelnoFramework::ShowRewardedVideo("developer_test_rewarded", [](bool watched) {
    eng::Log::Info(watched ? "Test rewarded video watched" : "Test rewarded video not watched");
  });
  return "Showing a test rewarded video";
}

} // namespace app
