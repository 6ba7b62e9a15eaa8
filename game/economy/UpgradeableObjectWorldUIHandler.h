#pragma once
// A slot's button in the room overview: a world-space canvas floating over
// the slot that turns to face the camera after every frame, so it reads
// the right way round from wherever the overview looks.
#include "game/ui/BasePanel.h"

namespace game {

class UpgradeableObjectController;
class UpgradeableObjectWorldButtonHandler;

class UpgradeableObjectWorldUIHandler : public BasePanel {
public:
  ENG_TYPE(UpgradeableObjectWorldUIHandler)

  bool lookAtCamera = true;

  UpgradeableObjectWorldButtonHandler* GetUpgradeButtonHandler() const { return upgradeButtonHandler.Get(); }
  UpgradeableObjectController* GetUpgradeableObjectController() const;

  void Init(UpgradeableObjectController* controller);

protected:
  void OnLateUpdate() override;

private:
  eng::Ref<eng::Component> upgradeableObjectController;
  eng::Ref<UpgradeableObjectWorldButtonHandler> upgradeButtonHandler;
};

} // namespace game
