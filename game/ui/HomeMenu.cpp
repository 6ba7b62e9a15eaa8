#include "game/ui/HomeMenu.h"

#include "game/core/GameService.h"
#include "game/levels/LevelService.h"
#include "game/story/StoryData.h"
#include "game/ui/GoLiveButtonHandler.h"
#include "game/ui/IUpgradeButton.h"
#include "game/ui/MenuService.h"
#include "game/ui/PopupService.h"
#include "game/ui/RewardedStoryPopup.h"

namespace game {

ENG_REFLECT(HomeMenu, BaseMenu) {
  f("liveButton", &HomeMenu::liveButton)("upgradeButton", &HomeMenu::upgradeButton)("autoStartDelay",
                                                                                    &HomeMenu::autoStartDelay);
}

void HomeMenu::OnStart() {
  BaseMenu::OnStart();
  // On a first run the character choice shows first and brings the home screen after it.
  auto* game = Pelno::FindService<GameService>();
  if (game && !game->IsCharacterSelected()) return;
  if (auto* menus = Pelno::GetService<MenuService>()) menus->Show<HomeMenu>();
  // The story may still be on its way behind the loading panel: the offer
  // waits for it rather than the frame.
  auto* levels = Pelno::FindService<LevelService>();
  if (levels && levels->IsPreparingStory()) Listen(levels->OnStoryPrepared, [this] { OfferRewardedStory(); });
  else OfferRewardedStory();
}

void HomeMenu::OfferRewardedStory() {
  auto* levels = Pelno::FindService<LevelService>();
  if (!levels || !levels->CurrentStory() || !levels->CurrentStory()->IsRewarded()) return;
  auto* popups = Pelno::GetService<PopupService>();
  auto* popup = popups ? popups->Create<RewardedStoryPopup>() : nullptr;
  if (!popup) return;
  popup->Init(levels->CurrentStory());
  popup->Appear();
}

void HomeMenu::AppearCompleted() {
  BaseMenu::AppearCompleted();
  if (!goLiveOnAppear) return;
  goLiveOnAppear = false;
  auto* levels = Pelno::FindService<LevelService>();
  const bool rewarded = levels && levels->CurrentStory() && levels->CurrentStory()->IsRewarded();
  if (!rewarded && liveButton) liveButton->OnPlayButtonClick();
}

void HomeMenu::InitUpgradeButton() {
  if (auto* button = dynamic_cast<IUpgradeButton*>(upgradeButton.Get())) button->Init();
}

void HomeMenu::PreAppear() {
  BaseMenu::PreAppear();
  InitUpgradeButton();
}

} // namespace game
