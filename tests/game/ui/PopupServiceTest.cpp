/*
 * Checks popups from their creation out of templates to their destruction, and the panel service
 * next to them. Show makes a new popup from the template that holds the wanted type, the popup
 * animates in, and after closing it hides and is destroyed a moment later. The tests click the
 * popup's real buttons and use RunFrames, RunFor and SecondsUntil to reach the phase they want to
 * look at. A type without a template gives null.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/publisher/PelnoFramework.h"
#include "game/ui/LevelCompletePopup.h"
#include "game/ui/LevelFailPopup.h"
#include "game/ui/LoadingSpotlight.h"
#include "game/ui/PopupService.h"
#include "game/ui/SettingsButtonHandler.h"
#include "game/ui/SettingsPopup.h"

namespace {

class PopupServiceTest : public game_tests::UiTest {
protected:
  PopupServiceTest() {
    // The service stays off until its templates are in, so it wakes up with the full list.
    ui->SetActive(false);
    popups = ui->AddComponent<game::PopupService>();
    for (const char* path : {"ui/game/LevelFailPopup.json", "ui/game/LevelCompletePopup.json"})
      popups->popupTemplates.emplace_back(path, engine.assets().LoadTemplate(path));
    ui->SetActive(true);
  }

  game::PopupService* popups = nullptr;
};

TEST_F(PopupServiceTest, EveryShowMakesANewPopupAndGetReturnsTheNewest) {
  auto* first = popups->Show<game::LevelFailPopup>();
  auto* second = popups->Show<game::LevelFailPopup>();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  RunFrames(1);
  EXPECT_EQ(popups->Popups().size(), 2u);
  EXPECT_EQ(popups->Get<game::LevelFailPopup>(), second);
  // Later children are drawn over earlier ones, so the newest popup has to be the last child.
  EXPECT_EQ(&second->object(), ui->GetChild(ui->childCount() - 1)); // drawn on top
}

TEST_F(PopupServiceTest, BackgroundTapClosesOnlyAVisiblePopupWhichThenGoesAway) {
  auto* popup = popups->Show<game::LevelFailPopup>();
  auto* background = popup->object().Find("Background")->GetComponent<eng::Button>();
  // Two frames in, the popup is still animating, so this tap must be ignored. The same tap counts
  // once it is visible.
  RunFrames(2);
  background->Click(); // still appearing
  EXPECT_GT(SecondsUntil([&] { return popup->IsVisible(); }), 0);
  EXPECT_FALSE(popup->IsDisappearing());

  // The ref turns false when the popup is destroyed, so it can still be asked when the plain
  // pointer can no longer be used.
  eng::Ref<game::LevelFailPopup> ref(popup);
  background->Click();
  EXPECT_TRUE(popup->IsDisappearing());
  double hidden = SecondsUntil([&] { return !popup->IsVisible(); });
  ASSERT_GT(hidden, 0);
  EXPECT_TRUE(ref);
  // 0.05 s after hiding the popup must still exist. The next wait makes it 0.15 s, past the 0.1 s
  // delay.
  RunFor(0.05);
  EXPECT_TRUE(ref);
  RunFor(0.1);
  EXPECT_FALSE(ref); // destroyed 0.1 s after it hid
  EXPECT_EQ(popups->Get<game::LevelFailPopup>(), nullptr);
}

TEST_F(PopupServiceTest, MissingTemplateLogsAndShowsNothing) {
  // The fixture loads no settings template, so this type cannot be made.
  EXPECT_EQ(popups->Show<game::SettingsPopup>(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, game::PopupService::kMissingTemplate));
  // Hiding a popup that was never made must do nothing.
  popups->Hide<game::SettingsPopup>();
  EXPECT_FALSE(popups->IsVisible<game::SettingsPopup>());
  EXPECT_FALSE(popups->IsAnyVisible());
}

TEST_F(PopupServiceTest, SettingsButtonOpensANewSettingsPopupOnEveryTap) {
  popups->popupTemplates.emplace_back("ui/game/SettingsPopup.json",
                                      engine.assets().LoadTemplate("ui/game/SettingsPopup.json"));
  eng::SceneObject* o = Make("Settings", ui);
  // Off while the parts are added, so the handler wakes up with the button already beside it.
  o->SetActive(false);
  auto* button = o->AddComponent<eng::Button>();
  o->AddComponent<game::SettingsButtonHandler>();
  o->SetActive(true);
  button->Click();
  EXPECT_GT(SecondsUntil([&] { return popups->IsVisible<game::SettingsPopup>(); }), 0);
  button->Click();
  RunFrames(1);
  // The first popup is still open, so the second tap adds another one and does not reuse it.
  EXPECT_EQ(popups->Popups().size(), 2u);
}

TEST_F(PopupServiceTest, EndOfStoryCardGrowsFromItsStartHeight) {
  auto* popup = popups->Show<game::LevelFailPopup>();
  auto* card = popup->whiteBackground->rectTransform();
  RunFrames(2);
  EXPECT_FLOAT_EQ(card->size().y, game::EndOfStoryPopup::kStartHeight);
  EXPECT_FLOAT_EQ(card->size().x, 900);
  // The height changes from the start height to 1600 within 1.12 s, by which time it must be
  // exact.
  RunFor(0.21 + 0.86 + 0.05);
  EXPECT_FLOAT_EQ(card->size().y, 1600);
}

TEST_F(PopupServiceTest, PlayAgainButtonsFollowThePublisherSwitch) {
  // The setting is changed before each Show, and the new popup must follow it with exactly one of
  // its two buttons on.
  for (bool rewarded : {true, false}) {
    game::PelnoFramework::MutableSettings().hasRewardedOnPlayAgainButton = rewarded;
    auto* popup = popups->Show<game::LevelCompletePopup>();
    RunFrames(2);
    EXPECT_EQ(popup->rewardedPlayAgainButton->object().activeSelf(), rewarded);
    EXPECT_EQ(popup->playAgainButton->object().activeSelf(), !rewarded);
  }
}

TEST_F(PopupServiceTest, PanelServiceCreatesFromItsTemplatesOrGivesNull) {
  EXPECT_EQ(panels->Create<game::LoadingSpotlight>(), nullptr);
  panels->panelTemplates.emplace_back("ui/game/Panels.json", engine.assets().LoadTemplate("ui/game/Panels.json"));
  auto* spotlight = panels->Create<game::LoadingSpotlight>();
  ASSERT_NE(spotlight, nullptr);
  EXPECT_EQ(spotlight->object().parent(), ui);
  // The panel exists but has not been active yet, so the service does not know it. One frame later
  // Get finds it.
  EXPECT_FALSE(panels->IsVisible<game::LoadingSpotlight>()); // registers when first active
  RunFrames(1);
  EXPECT_EQ(panels->Get<game::LoadingSpotlight>(), spotlight);
  panels->Show<game::LoadingSpotlight>();
  EXPECT_GT(SecondsUntil([&] { return panels->IsVisible<game::LoadingSpotlight>(); }), 0);
  EXPECT_TRUE(panels->IsAnyVisible());
}

} // namespace
