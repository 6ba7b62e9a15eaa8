/*
 * Collects a body's requests in pending fields and reads its motion back from the physics world,
 * so forces and velocities set here wait for a step. Enabling joins the world and disabling leaves
 * it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ENG_REFLECT(Rigidbody, Component) {
  f("mass", &Rigidbody::mass)("isKinematic", &Rigidbody::isKinematic)("useGravity", &Rigidbody::useGravity)(
      "drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // A mass of zero or less gives 0, so Force and Impulse then add nothing; with mass 2, a force of
  // 10 adds 5.
  const float inverseMass = mass > 0 ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force * inverseMass;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      pendingVelocityChange_ += force * inverseMass;
      break;
    case ForceMode::VelocityChange:
      pendingVelocityChange_ += force;
      break;
  }
}

glm::vec3 Rigidbody::velocity() const {
  // A velocity still waiting for the step wins, but pending impulses are not counted in.
  if (hasPendingVelocity_) return pendingVelocity_;
  auto* world = PhysicsWorld::Find();
  return world ? world->VelocityOf(*this) : glm::vec3(0);
}

// A later call before the step replaces this value, whereas AddForce calls add up.
void Rigidbody::SetVelocity(const glm::vec3& v) {
  pendingVelocity_ = v;
  hasPendingVelocity_ = true;
}

glm::vec3 Rigidbody::angularVelocity() const {
  auto* world = PhysicsWorld::Find();
  return world ? world->AngularVelocityOf(*this) : glm::vec3(0);
}

bool Rigidbody::isSleeping() const {
  auto* world = PhysicsWorld::Find();
  return world && world->IsSleeping(*this);
}

void Rigidbody::WakeUp() { wakeRequested_ = true; }

void Rigidbody::OnEnable() { Engine::Current().Module<PhysicsWorld>().Add(this); }

// Uses Find() so that disabling without a world does nothing.
void Rigidbody::OnDisable() {
  if (auto* world = PhysicsWorld::Find()) world->Remove(this);
}

} // namespace eng
