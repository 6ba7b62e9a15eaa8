/*
 * Looks up the render world through TryCurrent, so having no engine gives null.
 */
#include "engine/render/model/RenderWorld.h"

#include "engine/core/Engine.h"

namespace eng {

RenderWorld* CurrentRenderWorld() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->Module<RenderWorld>() : nullptr;
}

} // namespace eng
