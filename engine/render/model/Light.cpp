/*
 * Lists enabled lights with the current render world, if there is one, and takes a light's
 * direction from its transform, so turning the object turns the light.
 */
#include "engine/render/model/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/model/RenderWorld.h"

namespace eng {

ENG_REFLECT(Light, Component) {
  f("color", &Light::color)("intensity", &Light::intensity)("shadowStrength", &Light::shadowStrength);
}

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->lights, this);
}

void Light::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->lights, this);
}

} // namespace eng
