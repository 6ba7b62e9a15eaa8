#include "game/stream/HaloEffectSpawner.h"

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "game/stream/HaloEffectHandler.h"

namespace game {

ENG_REFLECT(HaloEffectSpawner, eng::Component) { f("effectHandler", &HaloEffectSpawner::effectHandler); }

HaloEffectHandler* HaloEffectSpawner::SpawnHalo(glm::vec2 pos) {
  if (!effectHandler) {
    eng::Log::Warning(std::string(name()) + ": the halo spawner has no halo template");
    return nullptr;
  }
  eng::SceneObject* view = eng::ObjectPool::Get().Spawn(*effectHandler, &object());
  auto* halo = view ? view->GetComponent<HaloEffectHandler>() : nullptr;
  if (!halo) {
    eng::Log::Warning(std::string(name()) + ": the halo template has no HaloEffectHandler");
    if (view) eng::ObjectPool::Get().Despawn(view);
    return nullptr;
  }
  // Touches come in screen pixels; the halo is placed in the canvas's own.
  const auto* canvas = GetComponentInParent<eng::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  halo->Show(scale > 0 ? pos / scale : pos);
  return halo;
}

} // namespace game
