#pragma once
// The home menu's room-upgrade button. Pressing it moves the game to the
// room overview. Its badge shows only while some locked object is
// affordable, and then pulses: four quick bounces to 1.2, a two-second
// pause, again.
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseButton.h"
#include "game/ui/IUpgradeButton.h"

namespace game {

class UpgradeButtonHandler : public BaseButton, public IUpgradeButton {
public:
  ENG_TYPE(UpgradeButtonHandler)

  eng::Ref<eng::SceneObject> notificationParent; ///< The badge.

  void Init() override;
  void UpdateNotificationStatus();
  void OnButtonPressed();
  bool IsBadgeShown() const { return notificationParent && notificationParent->activeSelf(); }

private:
  eng::Routine CRUpdateBadge();

  eng::ScopedConnection clickConnection_;
  eng::Tween pulse_;
};

} // namespace game
