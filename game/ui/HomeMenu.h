#pragma once
// The home screen (game state Ready). When it first becomes active it makes
// itself the current menu (once a character has been chosen: the first
// run's choice shows before it) and, when the current story needs a rewarded
// video, offers it in a RewardedStoryPopup. After a retry asked for on the
// fail pop-up it goes live by itself once it has appeared (a rewarded story
// is offered again instead, as its video is what plays it).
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

  // Set by the fail pop-up's retry; taken by the next home screen that appears.
  static inline bool goLiveOnAppear = false;

protected:
  void OnStart() override;
  void PreAppear() override;
  void AppearCompleted() override;
  // Brings the room-upgrade button (an IUpgradeButton) up to date before each appear.
  virtual void InitUpgradeButton();

private:
  void OfferRewardedStory();
};

} // namespace game
