#pragma once
// The ring shown where the player taps a character: it swells to scale 2 in
// 0.5 s while fading out in 0.4 s, then returns to the pool; a reused ring
// starts opaque at scale 0.
#include <glm/vec2.hpp>

#include "engine/ui/Image.h"
#include "game/stream/BasePool.h"

namespace game {

class HaloEffectHandler : public BasePool {
public:
  ENG_TYPE(HaloEffectHandler)
  eng::Ref<eng::Image> haloImage;

  // pos: the image's anchored position, reference pixels.
  void Show(glm::vec2 pos);

protected:
  void HandleSpawned() override {}
  void HandleDespawned() override;
};

} // namespace game
