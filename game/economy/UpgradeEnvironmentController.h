#pragma once
// The room's surroundings during the upgrade moves: while the overview is
// on screen the surroundings (every UpgradeEnvironmentHandler) are hidden,
// the fog is off and the sky is the overview's; in a close-up and in normal
// play they are back, with the sky the room had.
//
//   overview entry starts, close-up exit starts   -> hide, fog off, overview sky
//   close-up entry ends, overview exit ends       -> show, fog on, the room's sky
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/render/model/Material.h"
#include "game/core/BaseService.h"

namespace game {

class UpgradeController;
class UpgradeEnvironmentHandler;

class UpgradeEnvironmentController : public BaseService<UpgradeEnvironmentController> {
public:
  ENG_TYPE(UpgradeEnvironmentController)

  eng::AssetRef<eng::Material> upgradeSkyboxMaterial; ///< The overview's sky (a Sky material).

  void Add(UpgradeEnvironmentHandler* handler);
  void Remove(UpgradeEnvironmentHandler* handler);
  std::size_t Count() const { return objectsToControl.size(); }
  void SetFogState(bool on);
  void SetUpgradeSkybox();
  void ResetSkybox();

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void HideSurroundings();
  void ShowSurroundings();
  void SetHandlersActive(bool active);

  std::vector<eng::Ref<UpgradeEnvironmentHandler>> objectsToControl;
  eng::Ref<UpgradeController> upgradeController;
  eng::AssetRef<eng::Material> previousSkyboxMaterial;
  bool swapped_ = false; // the overview's sky is up and previousSkyboxMaterial holds the room's
  std::vector<eng::ScopedConnection> connections_;
};

} // namespace game
