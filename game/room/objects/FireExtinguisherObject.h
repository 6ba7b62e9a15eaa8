#pragma once
// The fire extinguisher: pops in like a plain prop; when removed it comes
// loose and falls (its rigid body stops being kinematic).
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class FireExtinguisherObject : public BaseObject {
public:
  ENG_TYPE(FireExtinguisherObject)
  float initDelay = 0; ///< seconds at scale zero before it shows [>= 0]

  FireExtinguisherObject() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;

private:
  eng::Rigidbody* Body();
  eng::Ref<eng::Rigidbody> _rigidbody;
};

} // namespace game
