#pragma once
// The microphone on its stand: pops in like a plain prop; when removed it
// comes loose and is pushed away across the room by its rigid body (which
// stays kinematic until then).
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class MicrophoneObject : public BaseObject {
public:
  ENG_TYPE(MicrophoneObject)
  static constexpr glm::vec3 kPush{-12, 0, 0}; ///< world-space impulse when removed, newton-seconds

  float initDelay = 0; ///< seconds at scale zero before it shows [>= 0]

  MicrophoneObject() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;

private:
  eng::Rigidbody* Body();
  eng::Ref<eng::Rigidbody> _rigidbody;
};

} // namespace game
