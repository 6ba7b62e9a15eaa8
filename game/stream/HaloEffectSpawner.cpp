#include "game/stream/HaloEffectSpawner.h"

#include "engine/ui/Canvas.h"
#include "game/stream/HaloEffectHandler.h"

namespace game {

ENG_REFLECT(HaloEffectSpawner, eng::Component) { f("effectHandler", &HaloEffectSpawner::effectHandler); }

HaloEffectHandler* HaloEffectSpawner::SpawnHalo(glm::vec2 pos) {
  auto* halo = BasePool::SpawnView<HaloEffectHandler>(effectHandler, object(), name());
  if (!halo) return nullptr;
  // Touches come in screen pixels; the halo is placed in the canvas's own.
  const auto* canvas = GetComponentInParent<eng::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  halo->Show(scale > 0 ? pos / scale : pos);
  return halo;
}

} // namespace game
