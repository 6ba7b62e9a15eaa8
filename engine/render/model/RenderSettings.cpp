/*
 * Gives the scene's look its text names for reflection and keeps the component in the render
 * world's settings list while enabled.
 */
#include "engine/render/model/RenderSettings.h"

#include "engine/render/model/RenderWorld.h"

namespace eng {

ENG_REFLECT(RenderSettings, Component) {
  f("ambientColor", &RenderSettings::ambientColor)("fog", &RenderSettings::fog)("fogColor", &RenderSettings::fogColor)(
      "fogStart", &RenderSettings::fogStart)("fogEnd", &RenderSettings::fogEnd)(
      "shadowPlaneHeight", &RenderSettings::shadowPlaneHeight)("skybox", &RenderSettings::skybox);
}

// With no current render world there is no list to join, so nothing happens.
void RenderSettings::OnEnable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->settings, this);
}

void RenderSettings::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->settings, this);
}

} // namespace eng
