#pragma once
// Spawns a halo ring from the pool (under this object) at a touch point;
// taps in quick succession each get their own ring. The touch point (screen
// pixels, y up) becomes canvas pixels, so the object should cover the canvas
// and the halo template be anchored at its bottom-left corner.
#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class HaloEffectHandler;

class HaloEffectSpawner : public eng::Component {
public:
  ENG_TYPE(HaloEffectSpawner)
  eng::TemplateRef effectHandler; ///< the halo view (a HaloEffectHandler)

  // pos: the touch point in screen pixels.
  HaloEffectHandler* SpawnHalo(glm::vec2 pos);
};

} // namespace game
