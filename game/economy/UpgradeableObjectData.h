#pragma once
// One upgradeable slot of the room (the desk, the chair, the computer...):
// the objects that can stand in it, in authored order.
//
// Queries walk the list in order. Buying an object is UnlockObjectByID then
// SetActiveObjectByID. The paid offer is the cheapest object not yet owned,
// the free (rewarded) offer the dearest; equal prices keep list order, so
// with one object left both offers name it. An object once unlocked stays
// unlocked; after SetActiveObjectByID at most one object is active, and an
// id that names no object leaves none active.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/economy/UpgradeableObject.h"

namespace game {

class UpgradeableObjectData : public eng::DataAsset {
public:
  ENG_TYPE(UpgradeableObjectData)

  std::string dataId; ///< The slot's identifier; its controller is named after it.
  std::vector<UpgradeableObject> upgradeableObjects;

  const std::string& DataId() const { return dataId; }
  const std::vector<UpgradeableObject>& UpgradeableObjects() const { return upgradeableObjects; }

  const UpgradeableObject* GetActiveObject() const;
  const UpgradeableObject* GetFirstUnlockedObject() const;
  const UpgradeableObject* GetFirstObject() const;
  const UpgradeableObject* GetActiveOrFirstAvailableObject() const;
  // The active object's template, or null when none is active.
  const eng::TemplateAsset* GetActiveObjectTemplate() const;
  // Exact, case-sensitive.
  const UpgradeableObject* GetObjectByID(const std::string& objectID) const;
  const UpgradeableObject* GetObjectForCurrencyUpgrade() const;
  const UpgradeableObject* GetObjectForRewardedUpgrade() const;
  bool CanUpgrade() const;
  bool IsMaxedOut() const { return !CanUpgrade(); }
  bool HasOnlyOneUpgradeLeft() const;
  bool HasUnlockedObject() const;
  void UnlockObjectByID(const std::string& objectID) const;
  void SetActiveObjectByID(const std::string& objectID) const;

  // Authoring: prices in list order, each `additionalPrice` above the one
  // before, the first at `basePrice`.
  void SetPrices(int basePrice, int additionalPrice);
  // Authoring: blank ids of objects with a template take the template's
  // name, normalised like the save keys.
  void FillBlankIds();
};

} // namespace game
