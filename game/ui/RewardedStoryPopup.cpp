/*
 * Fills the pop-up from a story and turns its two buttons into game actions. Init keeps the story,
 * wires the buttons and passes the data to SetInfo. The play button asks for a rewarded video, and
 * the video's callback decides whether OnRewardedComplete runs; the other button goes straight on
 * to skip the story. Both handlers test and set isClicked, so whichever tap comes first shuts out
 * the other.
 */
#include "game/ui/RewardedStoryPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameService.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/StoryData.h"

namespace game {

ENG_REFLECT(RewardedStoryPopup, BasePopup) {
  f("storyNameText", &RewardedStoryPopup::storyNameText)("storyPreviewImage", &RewardedStoryPopup::storyPreviewImage)(
      "storyDescription", &RewardedStoryPopup::storyDescription)(
      "playButtonRewarded", &RewardedStoryPopup::playButtonRewarded)("noThanksButton",
                                                                     &RewardedStoryPopup::noThanksButton);
}

void RewardedStoryPopup::Init(std::shared_ptr<const StoryData> story) {
  storyData = std::move(story);
  if (playButtonRewarded) {
    // Clearing first keeps a second Init from adding a second handler to the same button.
    playButtonRewarded->OnClick.Clear();
    Listen(playButtonRewarded->OnClick, [this] { OnPlayButtonPressed(); });
  }
  if (noThanksButton) {
    noThanksButton->OnClick.Clear();
    Listen(noThanksButton->OnClick, [this] { OnNoThanksButtonPressed(); });
  }
  if (storyData) SetInfo(*storyData);
}

void RewardedStoryPopup::SetInfo(const StoryData& story) {
  if (storyNameText) storyNameText->SetText(story.StoryName());
  if (storyPreviewImage) storyPreviewImage->SetSprite(story.StoryPreview());
  if (storyDescription) storyDescription->SetText(story.StoryDescription());
}

void RewardedStoryPopup::OnPlayButtonPressed() {
  if (isClicked) return;
  isClicked = true;
  auto* levels = Pelno::GetService<LevelService>();
  // With the current story "bonus_round" this gives "story_bonus_round_rewarded"; without a level
  // service the middle part is empty.
  const std::string placement = "story_" + (levels ? levels->CurrentStoryID() : std::string()) + "_rewarded";
  // The callback holds a Ref and tests it, since the pop-up may be gone by the time the video
  // reports back.
  eng::Ref<RewardedStoryPopup> self(this);
  PelnoFramework::ShowRewardedVideo(placement, [self](bool watched) {
    if (!self) return;
    // Released for both results, before the story can start, so that after an unwatched video
    // either button answers again.
    self->isClicked = false;
    if (watched) self->OnRewardedComplete();
  });
}

void RewardedStoryPopup::OnRewardedComplete() {
  Disappear();
  if (auto* game = Pelno::GetService<GameService>()) game->StartGame();
}

void RewardedStoryPopup::OnNoThanksButtonPressed() {
  if (isClicked) return;
  isClicked = true;
  Disappear();
  if (auto* game = Pelno::GetService<GameService>()) game->SkipGame();
  if (auto* scenes = Pelno::GetService<SceneService>()) scenes->LoadGameScene(true);
}

} // namespace game
