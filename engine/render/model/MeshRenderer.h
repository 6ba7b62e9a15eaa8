#pragma once
// Draws one primitive mesh with one material at its object's transform.
//
// The authored material is shared with every renderer that names it;
// material() hands out this renderer's own copy, made on first call, so a
// colour change or a scrolling texture affects this renderer alone.
// SetSharedMaterial drops that copy. With no material the mesh draws in
// plain white. Objects on layers outside a camera's culling mask are skipped.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/Material.h"
#include "engine/render/model/MeshData.h"

namespace eng {

class MeshRenderer : public Component {
public:
  ENG_TYPE(MeshRenderer)

  PrimitiveShape mesh = PrimitiveShape::Box;
  AssetRef<Material> sharedMaterial; ///< Content path of a Material asset.
  bool castShadows = true;           ///< Throws a shadow on the floor when the quality level has shadows.

  // This renderer's own writable material (a copy of the shared one).
  Material& material();
  // What to draw with: the own copy if one exists, else the shared one (may be null).
  const Material* activeMaterial() const;
  void SetSharedMaterial(AssetRef<Material> material);
  void SetMaterial(std::shared_ptr<Material> own) { own_ = std::move(own); }
  bool hasOwnMaterial() const { return own_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

private:
  std::shared_ptr<Material> own_;
};

} // namespace eng
