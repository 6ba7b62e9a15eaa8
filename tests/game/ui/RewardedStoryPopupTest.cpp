/*
 * Checks the popup that offers a story in return for a rewarded video. A tap on play asks the ad
 * backend for a video, and the popup ignores other taps until the answer comes: a watched video
 * closes it, an unwatched one makes it usable again. A scripted backend stands in for real ads and
 * lets the test choose when and how a video ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/ScriptedAdBackend.h"
#include "game/story/StoryData.h"
#include "game/ui/PopupService.h"
#include "game/ui/RewardedStoryPopup.h"

namespace {

class RewardedStoryPopupTest : public game_tests::UiTest {
protected:
  RewardedStoryPopupTest() {
    ads = std::make_shared<game::ScriptedAdBackend>();
    // A requested video stays open until CompleteRewarded is called, which leaves room for taps in
    // between.
    ads->holdAds = true;
    game::PelnoFramework::SetAdBackend(ads);
    Make("Game")->AddComponent<game::GameService>();
    ui->SetActive(false);
    auto* popups = ui->AddComponent<game::PopupService>();
    popups->popupTemplates.emplace_back("ui/game/RewardedStoryPopup.json",
                                        engine.assets().LoadTemplate("ui/game/RewardedStoryPopup.json"));
    ui->SetActive(true);
    auto story = std::make_shared<game::StoryData>();
    story->storyName = "Midnight Cooking";
    story->storyDescription = "Cook live for your fans.";
    story->storyPreview = "stories/cooking.png";
    // Created without being shown, so that Init can fill in the story before the popup appears.
    popup = popups->Create<game::RewardedStoryPopup>();
    popup->Init(story);
    popup->Appear();
    RunFor(0.3);
  }

  // Shared with the framework, so the test can count the requests and end the videos.
  std::shared_ptr<game::ScriptedAdBackend> ads;
  game::RewardedStoryPopup* popup = nullptr;
};

TEST_F(RewardedStoryPopupTest, InitShowsTheStory) {
  EXPECT_EQ(popup->storyNameText->text(), "Midnight Cooking");
  EXPECT_EQ(popup->storyDescription->text(), "Cook live for your fans.");
  EXPECT_EQ(popup->storyPreviewImage->sprite, "stories/cooking.png");
}

TEST_F(RewardedStoryPopupTest, TapsWaitForThePendingVideoAndAnUnwatchedOneLeavesItUsable) {
  popup->playButtonRewarded->Click();
  popup->playButtonRewarded->Click();
  // Of these three taps only the first counts. Neither a second request nor a close may happen
  // while the video is pending.
  popup->noThanksButton->Click();
  EXPECT_EQ(ads->requests.size(), 1u);
  EXPECT_FALSE(popup->IsDisappearing());

  ads->CompleteRewarded(false);
  EXPECT_FALSE(popup->IsClicked());
  EXPECT_TRUE(popup->IsVisible());

  popup->playButtonRewarded->Click();
  // Requests add up over the test: one from the first round and one from this tap.
  EXPECT_EQ(ads->requests.size(), 2u);
  ads->CompleteRewarded(true);
  EXPECT_TRUE(popup->IsDisappearing());
}

TEST_F(RewardedStoryPopupTest, DecliningClosesAtOnce) {
  popup->noThanksButton->Click();
  EXPECT_TRUE(popup->IsDisappearing());
  // The popup is already closing, so a late tap on play must not start a video.
  popup->playButtonRewarded->Click();
  EXPECT_TRUE(ads->requests.empty());
}

} // namespace
