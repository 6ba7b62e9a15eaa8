#pragma once
// The room's door. An id with "open" swings it open, one with "close"
// swings it shut, one with "break" knocks the leaf out of its frame (its
// rigid body stops being kinematic and is pushed into the room). The tests
// are case-sensitive and in that order, so "open_close" opens.
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/room/objects/InteractableObjectHandler.h"

namespace game {

class DoorInteractable : public InteractableObjectHandler {
public:
  ENG_TYPE(DoorInteractable)
  static constexpr float kOpenDelay = 0.54f;           ///< seconds before an opening starts swinging
  static constexpr float kSwingTime = 1.0f;            ///< seconds
  static constexpr glm::vec3 kOpenAngles{0, -59, 0};   ///< world Euler degrees
  static constexpr glm::vec3 kClosedAngles{0, 180, 0}; ///< world Euler degrees
  static constexpr float kBreakPush = 2;               ///< impulse along world forward, newton-seconds

  eng::Ref<eng::Rigidbody> rigidbody; ///< the door leaf's body (kinematic until broken)

  eng::Routine CRInteract(std::string animID, float preDelay) override;
};

} // namespace game
