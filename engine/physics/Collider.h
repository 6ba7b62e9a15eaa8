#pragma once
// The solid (or, as a trigger, the sensing) shape of a scene object.
//
// A collider belongs to the nearest enabled Rigidbody on its own object or
// above it and moves with that body; a collider with no body above it is
// static: it stays where its transform puts it (moving it by hand is
// followed, but pushes nothing out of the way). Sizes are in the object's
// local units, so the object's scale scales the shape; a shape follows a
// scale change at the next physics step (props that pop in from zero).
//
// A trigger collider collides with nothing. After every physics step it
// compares what solid colliders overlap it with the step before and raises
// entered, then exited, once per change: on its own events, and on every
// TriggerReceiver component of its object and of the other collider's
// object. A collider that is disabled or destroyed while inside a trigger
// leaves without an exit.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/MeshData.h"

namespace eng {

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
  ENG_TYPE(Collider)

  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0}; ///< Shape centre in the object's local space, local units.
  glm::vec3 size{1};   ///< Box edge lengths, local units. [> 0]
  float radius = 0.5f; ///< Sphere and capsule radius, local units. [> 0]
  float height = 2.0f; ///< Capsule length along local Y, caps included, local units. [>= 2 radius]
  PrimitiveShape mesh = PrimitiveShape::Box; ///< Mesh shapes: the convex hull of this primitive.
  bool isTrigger = false;                    ///< Senses overlaps instead of colliding.
  float friction = 0.5f;                     ///< Coulomb friction coefficient. [0, 1+]
  float restitution = 0.0f;                  ///< Bounciness: 0 keeps no speed, 1 all of it. [0, 1]

  Event<Collider&> triggerEntered; ///< On a trigger: a solid collider started to overlap it.
  Event<Collider&> triggerExited;  ///< On a trigger: it stopped overlapping.

  void OnEnable() override;
  void OnDisable() override;
};

// Implemented by components that want to hear of triggers touching their
// object, as the trigger or as the collider that entered it.
class TriggerReceiver {
public:
  virtual ~TriggerReceiver() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace eng

ENG_ENUM_NAMES(eng::ColliderShape,
               {{eng::ColliderShape::Box, "Box"},
                {eng::ColliderShape::Sphere, "Sphere"},
                {eng::ColliderShape::Capsule, "Capsule"},
                {eng::ColliderShape::Mesh, "Mesh"}});
