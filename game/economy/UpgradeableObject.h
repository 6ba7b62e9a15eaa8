#pragma once
// One object that can stand in an upgradeable slot, with its price in the
// first currency and its parts. Its unlock and active flags live in the
// save table, not in the record, under
//   "com.pelnogames.halvora.upgradeableobjects." + normalised id + ".isunlocked"
//   "com.pelnogames.halvora.upgradeableobjects." + normalised id + ".isactive"
// (the id without white space, URL-escaped, lower-cased). Neither the slot
// nor anything else enters the key: object ids are one namespace across
// the game. A flag is read with default false and written on every change.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/economy/UpgradeableSubObject.h"

namespace game {

struct UpgradeableObject {
  std::string objectID;            ///< Identifier; part of the save keys.
  eng::TemplateRef objectTemplate; ///< What stands in the slot (an UpgradeableObjectHandler at its root).
  std::string previewSprite;       ///< Picture on the offer buttons.
  float price = 0;                 ///< In the first currency. [>= 0]
  std::vector<UpgradeableSubObject> upgradeableSubObjects; ///< Parts, unlocked in this order.

  const std::string& ObjectID() const { return objectID; }
  const std::string& PreviewSprite() const { return previewSprite; }
  const eng::TemplateRef& ObjectTemplate() const { return objectTemplate; }
  float Price() const { return price; }
  const std::vector<UpgradeableSubObject>& UpgradeableSubObjects() const { return upgradeableSubObjects; }

  bool IsUnlocked() const;
  void SetIsUnlocked(bool unlocked) const;
  bool IsActive() const;
  void SetIsActive(bool active) const;

  // Some part is still locked.
  bool CanUpgrade() const;
  // The stored amount of the first currency covers the price (equal is enough).
  bool CanAfford() const;
  void Unlock() const { SetIsUnlocked(true); }
  void SetActive(bool isActive) const { SetIsActive(isActive); }
  const UpgradeableSubObject* GetSubObjectByID(const std::string& subObjectID) const;
  // The first part in list order that is still locked, or null.
  const UpgradeableSubObject* GetNextSubObjectToUnlock() const;

  static void Reflect(eng::Fields<UpgradeableObject>& f);

private:
  std::string SafeSaveKeyPrefix() const;
};

} // namespace game
