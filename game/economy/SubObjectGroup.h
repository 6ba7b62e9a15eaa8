#pragma once
// Parts of an object template that show one sub-object: each set is a part
// and the virtual camera that frames it while it unlocks (or none).
// Authored inside an UpgradeableObjectHandler:
//   { "subObjectID": "books", "subObjectSets": [
//       { "virtualCamera": "@shelfCam:VirtualCamera", "subObjectHandler": "@books:UpgradeableSubObjectHandler" } ] }
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/economy/UpgradeableSubObjectHandler.h"

namespace game {

struct SubObjectGroup {
  struct SubObjectSet {
    eng::Ref<eng::VirtualCamera> virtualCamera; ///< The camera switched on while this part unlocks; none = no move.
    eng::Ref<UpgradeableSubObjectHandler> subObjectHandler;

    eng::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
    UpgradeableSubObjectHandler* SubObjectHandler() const { return subObjectHandler.Get(); }
    static void Reflect(eng::Fields<SubObjectSet>& f);
  };

  std::string subObjectID;
  std::vector<SubObjectSet> subObjectSets;

  const std::string& SubObjectID() const { return subObjectID; }
  const std::vector<SubObjectSet>& SubObjectSets() const { return subObjectSets; }
  static void Reflect(eng::Fields<SubObjectGroup>& f);
};

} // namespace game
