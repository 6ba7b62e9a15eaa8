/*
 * Lists a renderer in the current render world while it is enabled, and picks between the shared
 * material and a private copy.
 */
#include "engine/render/model/MeshRenderer.h"

#include "engine/render/model/RenderWorld.h"

namespace eng {

ENG_REFLECT(MeshRenderer, Component) {
  f("mesh", &MeshRenderer::mesh)("material", &MeshRenderer::sharedMaterial)("castShadows", &MeshRenderer::castShadows);
}

// A later SetSharedMaterial or SetMaterial lets go of this copy, so call again instead of keeping
// the reference.
Material& MeshRenderer::material() {
  if (!own_) own_ = sharedMaterial ? sharedMaterial->Copy() : std::make_shared<Material>();
  if (!own_) own_ = std::make_shared<Material>(); // a material type without reflection: plain default
  return *own_;
}

// Makes no copy, so drawing leaves the shared asset shared.
const Material* MeshRenderer::activeMaterial() const { return own_ ? own_.get() : sharedMaterial.get(); }

void MeshRenderer::SetSharedMaterial(AssetRef<Material> material) {
  sharedMaterial = std::move(material);
  own_.reset();
}

void MeshRenderer::OnEnable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->meshes, this);
}

void MeshRenderer::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->meshes, this);
}

} // namespace eng
