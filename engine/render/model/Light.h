#pragma once
// The scene's directional light: parallel rays along its object's forward
// (+Z) axis, like sunlight through a window. The renderer lights with the
// first enabled light only.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class Light : public Component {
public:
  ENG_TYPE(Light)

  Color color = Color::White(); ///< Light colour, channels 0..1.
  float intensity = 1.0f;       ///< Multiplies the colour. [0, 8]
  float shadowStrength = 0.35f; ///< Darkening under objects where shadows are on. [0, 1]

  glm::vec3 direction() const; // world direction the light travels, unit length

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace eng
