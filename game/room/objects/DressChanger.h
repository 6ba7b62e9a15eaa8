#pragma once
// A prop that switches a character's clothes: appears in a puff and
// scales in; scales out before it goes.
#include "engine/core/Reflection.h"
#include "engine/render/model/MeshData.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class DressChanger : public BaseObject {
public:
  ENG_TYPE(DressChanger)
  static constexpr float kScaleTime = 0.5f;  ///< seconds of the scale in and out
  static constexpr float kSettleTime = 0.8f; ///< extra seconds callers wait after it appeared

  eng::PrimitiveShape particleMesh = eng::PrimitiveShape::Box; ///< shape of the puff

  DressChanger() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;
};

} // namespace game
