/*
 * Lists the collider's settings for reflection and keeps it registered with the physics world
 * while it is enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ENG_REFLECT(Collider, Component) {
  f("shape", &Collider::shape)("center", &Collider::center)("size", &Collider::size)("radius", &Collider::radius)(
      "height", &Collider::height)("mesh", &Collider::mesh)("isTrigger", &Collider::isTrigger)(
      "friction", &Collider::friction)("restitution", &Collider::restitution);
}

void Collider::OnEnable() { Engine::Current().Module<PhysicsWorld>().Add(this); }

// Find gives null without a current engine or physics module; there is nothing to leave then.
void Collider::OnDisable() {
  if (auto* world = PhysicsWorld::Find()) world->Remove(this);
}

} // namespace eng
