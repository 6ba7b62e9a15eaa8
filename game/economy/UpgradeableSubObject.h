#pragma once
// A part of an upgradeable object that unlocks on its own (a second monitor,
// a shelf's books). Its unlock flag lives in the save table under
// "com.pelnogames.halvora.upgradeablesubobjects." + normalised id +
// ".isunlocked": sub-object ids are one namespace across the game, so two
// parts with the same id share one flag.
#include <string>

#include "engine/core/Reflection.h"

namespace game {

struct UpgradeableSubObject {
  std::string subObjectID; ///< Identifier; part of the save key.

  const std::string& SubObjectID() const { return subObjectID; }
  // Read from and written to the save table on every call; false without one.
  bool IsUnlocked() const;
  void SetIsUnlocked(bool unlocked) const;
  void Unlock() const { SetIsUnlocked(true); }

  static void Reflect(eng::Fields<UpgradeableSubObject>& f);

private:
  std::string SafeSaveKeyPrefix() const;
};

} // namespace game
