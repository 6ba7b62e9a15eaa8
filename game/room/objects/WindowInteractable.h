#pragma once
// The room's window. An id with "open" sets it open at once; any other id
// swings it shut.
#include "engine/core/Reflection.h"
#include "game/room/objects/InteractableObjectHandler.h"

namespace game {

class WindowInteractable : public InteractableObjectHandler {
public:
  ENG_TYPE(WindowInteractable)
  static constexpr float kOpenX = -0.962f, kOpenZ = -0.882f; ///< local position when open
  static constexpr float kOpenYaw = 61.436f;                 ///< local degrees when open
  static constexpr glm::vec3 kClosedAngles{0, 180, 0};       ///< world Euler degrees
  static constexpr float kCloseTime = 1.0f;                  ///< seconds

  eng::Routine CRInteract(std::string animID, float preDelay) override;
};

} // namespace game
