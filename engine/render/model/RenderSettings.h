#pragma once
// The look of a scene's space: ambient light, distance fog and the sky.
// One per scene is enough; the first enabled one wins. Without any, the
// renderer uses these defaults (a soft ambient, no fog, the built-in sky).
// The sky material can be swapped at run time (a Material with shader Sky).
#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/Material.h"

namespace eng {

class RenderSettings : public Component {
public:
  ENG_TYPE(RenderSettings)

  Color ambientColor{0.35f, 0.35f, 0.40f, 1}; ///< Light reaching every surface, channels 0..1.
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogStart = 10.0f;      ///< Distance from the camera where fog begins, world units. [>= 0]
  float fogEnd = 40.0f;        ///< Distance where fog is complete, world units. [> fogStart]
  float shadowPlaneHeight = 0; ///< Height of the floor that shadows fall on, world units.
  AssetRef<Material> skybox;   ///< A Material with shader Sky; empty uses the built-in gradient.

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace eng
