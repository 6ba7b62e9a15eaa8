#pragma once
// A table that pops up in a puff with the sub-objects for the current key
// (a birthday cake, a pizza box...), and sinks away again.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/model/MeshData.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class ParticleService;

struct SubObjectDefination {
  std::vector<std::string> keys;          ///< table keys that show this sub-object
  eng::Ref<eng::SceneObject> sceneObject; ///< a child of the table
  static void Reflect(eng::Fields<SubObjectDefination>& f);
};

class TableObject : public BaseObject {
public:
  ENG_TYPE(TableObject)
  static constexpr float kScaleInTime = 0.4f;   ///< seconds
  static constexpr float kSettleTime = 0.2f;    ///< extra seconds callers wait after it appeared
  static constexpr float kScaleOutTime = 0.65f; ///< seconds
  static constexpr float kRemoveWait = 0.2f;    ///< seconds callers wait after a removal

  std::vector<SubObjectDefination> objects;
  eng::PrimitiveShape particleMesh = eng::PrimitiveShape::Box; ///< shape of the puff

  TableObject() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;

private:
  eng::Ref<ParticleService> particleService;
};

} // namespace game
