/*
 * Initialize binds the three buttons, and AppearStarted chooses which play-again button shows and
 * fills in the earnings. Next level stores the new follower count before it pays and reloads. Both
 * replay paths meet in ReplayStory, which moves the story index back before the reload and leaves
 * the stored count alone, so a replayed stream's followers are not kept.
 */
#include "game/ui/LevelCompletePopup.h"

#include <algorithm>
#include "engine/core/Log.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DataService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/stream/LSService.h"

namespace game {

ENG_REFLECT(LevelCompletePopup, EndOfStoryPopup) {
  f("nextLevelButton", &LevelCompletePopup::nextLevelButton)("playAgainButton", &LevelCompletePopup::playAgainButton)(
      "rewardedPlayAgainButton", &LevelCompletePopup::rewardedPlayAgainButton)(
      "followersText", &LevelCompletePopup::followersText)("currencyText", &LevelCompletePopup::currencyText)(
      "currencyRow", &LevelCompletePopup::currencyRow);
}

namespace {
void ReloadGameScene() {
  if (auto* scenes = Pelno::GetService<SceneService>()) scenes->LoadGameScene(true);
}
} // namespace

void LevelCompletePopup::Initialize() {
  EndOfStoryPopup::Initialize();
  if (nextLevelButton) Listen(nextLevelButton->OnClick, [this] { HandleOkButtonTap(); });
  if (playAgainButton) Listen(playAgainButton->OnClick, [this] { HandlePlayAgainButton(); });
  if (rewardedPlayAgainButton) Listen(rewardedPlayAgainButton->OnClick, [this] { HandleRewardedPlayAgainButton(); });
}

void LevelCompletePopup::AppearStarted() {
  EndOfStoryPopup::AppearStarted();
  const bool rewarded = PelnoFramework::Settings().hasRewardedOnPlayAgainButton;
  if (rewardedPlayAgainButton) rewardedPlayAgainButton->object().SetActive(rewarded);
  if (playAgainButton) playAgainButton->object().SetActive(!rewarded);
  auto* data = Pelno::GetService<DataService>();
  auto* stream = Pelno::GetService<LSService>();
  // The stored count is still the one from before the stream, because HandleOkButtonTap writes the
  // new one later. Storing it any earlier would make the gain read as zero.
  if (followersText && data && stream)
    followersText->SetText(FollowersGainedText(data->FollowerCount(), stream->GetFollowerCount()));
  // With no text hook set the row is hidden and the text left untouched.
  const bool pays = static_cast<bool>(CompletionCurrencyText);
  if (currencyRow) currencyRow->SetActive(pays);
  if (currencyText && pays) currencyText->SetText(CompletionCurrencyText());
}

std::string LevelCompletePopup::FollowersGainedText(int before, int after) {
  // A loss shows as a gain of 0. Going from 100 to 101 gives 1 and the singular word; 0 takes the
  // plural.
  const int gained = std::max(0, after - before);
  return "+" + ExtensionHelpers::AbbrivateNum(static_cast<double>(gained)) + (gained == 1 ? " follower" : " followers");
}

void LevelCompletePopup::HandleOkButtonTap() {
  auto* data = Pelno::GetService<DataService>();
  auto* stream = Pelno::GetService<LSService>();
  if (data && stream) data->SetFollowerCount(stream->GetFollowerCount());
  Disappear();
  // The reload is handed over as the callback, so the scene isn't torn down while the payment is
  // still playing.
  if (PayCompletionCurrency) PayCompletionCurrency(ReloadGameScene);
  else ReloadGameScene();
}

void LevelCompletePopup::ReplayStory() {
  // If the win moved the index from 3 to 4, this sets 3 again. It must come before the reload, so
  // the new scene starts from the replayed story.
  if (auto* levels = Pelno::GetService<LevelService>()) levels->SetCurrentStoryIndex(levels->CurrentStoryIndex() - 1);
  ReloadGameScene();
}

void LevelCompletePopup::HandlePlayAgainButton() {
  ReplayStory();
  Disappear();
}

void LevelCompletePopup::HandleRewardedPlayAgainButton() {
  auto* levels = Pelno::GetService<LevelService>();
  const std::string storyId = levels ? levels->CurrentStoryID() : std::string();
  const std::string placement = "playagain_" + storyId + "_rewarded";
  // The pop-up may be gone by the time the video ends. ReplayStory is static, so the replay still
  // happens, and just the disappear depends on the pop-up.
  eng::Ref<LevelCompletePopup> self(this);
  PelnoFramework::ShowRewardedVideo(placement, [self, placement](bool watched) {
    if (!watched) return; // the pop-up stays and can be tapped again
    eng::Log::Info(placement);
    ReplayStory();
    if (self) self->Disappear();
  });
}

} // namespace game
