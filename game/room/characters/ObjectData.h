#pragma once
// The named places on a character (bones): "chest", "head", "rightHand",
// ... Story commands and animation events censor, look at, aim cameras at
// and show or hide them by id.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

struct BoneDefination {
  std::string id;                  ///< compared exactly (case-sensitive)
  eng::Ref<eng::SceneObject> bone; ///< a scene object on the character
  static void Reflect(eng::Fields<BoneDefination>& f);
};

class ObjectData : public eng::Component {
public:
  ENG_TYPE(ObjectData)
  std::vector<BoneDefination> boneDefinations;

  // The bone of the first record whose id equals `id`; null when none does.
  eng::SceneObject* GetObjectById(const std::string& id) const;
};

} // namespace game
