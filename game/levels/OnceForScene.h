#pragma once
// Runs `then` once, the first time `event` reports the scene at `scene`
// (a path or a name, resolved now); the connection that waits for it is
// returned, and cut once it has run. The level controllers wait so for
// their level scenes to load and unload.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace game {

[[nodiscard]] eng::ScopedConnection OnceForScene(eng::Event<eng::Scene&>& event, const std::string& scene,
                                                 std::function<void(eng::Scene&)> then);

} // namespace game
