#pragma once
// The home screen (game state Ready). When it first becomes active it makes
// itself the current menu and, when the current story needs a rewarded
// video, offers it in a RewardedStoryPopup.
#include "engine/core/Object.h"
#include "game/ui/BaseMenu.h"

namespace game {

class GoLiveButtonHandler;

class HomeMenu : public BaseMenu {
public:
  ENG_TYPE(HomeMenu)

  eng::Ref<GoLiveButtonHandler> liveButton; ///< The go-live button (a nested panel).
  eng::Ref<eng::Component> upgradeButton;   ///< The room-upgrade button.
  float autoStartDelay = 0.1f;              ///< Seconds. Kept for authoring; not read.

protected:
  void OnStart() override;
  void PreAppear() override;
  // Brings the room-upgrade button (an IUpgradeButton) up to date before each appear.
  virtual void InitUpgradeButton();

private:
  void OfferRewardedStory();
};

} // namespace game
