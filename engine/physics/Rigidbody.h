#pragma once
// A body the physics world moves: the colliders on its object and below it
// (down to the next body) make its shape.
//
// A dynamic body falls, is pushed and writes its pose back to its object's
// transform after every physics step; moving its transform by hand
// teleports it. A kinematic body is moved by its transform alone (by
// animation, tweens, a parent) and pushes dynamic bodies out of its way.
// Settings (isKinematic, mass, useGravity, drags) and forces may be changed
// at any time and take effect at the next physics step, also on a body
// created this frame. A resting dynamic body falls asleep and stops writing
// its transform, so a settled prop lets the renderer keep its picture.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class ForceMode : std::uint8_t {
  Force,          // newtons, spread over the next step (mass matters)
  Acceleration,   // units/s², over the next step (mass ignored)
  Impulse,        // newton-seconds, at once (mass matters)
  VelocityChange, // units/s, at once (mass ignored)
};

class Rigidbody : public Component {
public:
  ENG_TYPE(Rigidbody)

  float mass = 1.0f;         ///< Kilograms. [> 0]
  bool isKinematic = false;  ///< Moved by its transform, not by forces.
  bool useGravity = true;    ///< Falls with the world's gravity (dynamic bodies).
  float drag = 0.0f;         ///< Linear damping: share of speed lost per second. [0, 1]
  float angularDrag = 0.05f; ///< Angular damping: share of spin lost per second. [0, 1]

  // World space, in the mode's unit, applied at the next physics step.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  glm::vec3 velocity() const; // units per second, world space
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const; // radians per second about world axes
  bool isSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class PhysicsWorld;
  // What the game asked for since the last step, handed to the world then.
  glm::vec3 pendingAcceleration_{0}; // units/s² for one step
  glm::vec3 pendingVelocityChange_{0};
  bool hasPendingVelocity_ = false;
  glm::vec3 pendingVelocity_{0};
  bool wakeRequested_ = false;
};

} // namespace eng

ENG_ENUM_NAMES(eng::ForceMode,
               {{eng::ForceMode::Force, "Force"},
                {eng::ForceMode::Acceleration, "Acceleration"},
                {eng::ForceMode::Impulse, "Impulse"},
                {eng::ForceMode::VelocityChange, "VelocityChange"}});
