#pragma once
// All the room's upgradeable slots, as data, and how many of their objects
// the player could buy right now (locked and priced within the stored
// amount of the first currency): the home badge shows when any is.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/core/BaseService.h"
#include "game/economy/UpgradeableObjectData.h"

namespace game {

class UpgradeService : public BaseService<UpgradeService> {
public:
  ENG_TYPE(UpgradeService)

  std::vector<eng::AssetRef<UpgradeableObjectData>> upgradeableObjectDatas; ///< Every slot of the room.

  const std::vector<eng::AssetRef<UpgradeableObjectData>>& UpgradeableObjectDatas() const {
    return upgradeableObjectDatas;
  }
  const UpgradeableObjectData* GetUpgradeDataById(const std::string& upgradeDataId) const;
  int GetTotalUpgradeableObjectCount() const;
  bool CanAffordAnyUpgrade() const { return GetTotalUpgradeableObjectCount() > 0; }
};

} // namespace game
