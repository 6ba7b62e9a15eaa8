#pragma once
// A plain prop: pops in after a delay and goes at once.
#include "engine/core/Reflection.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class GeneralObject : public BaseObject {
public:
  ENG_TYPE(GeneralObject)
  float initDelay = 0; ///< seconds at scale zero before it shows [>= 0]

  GeneralObject() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;
};

} // namespace game
