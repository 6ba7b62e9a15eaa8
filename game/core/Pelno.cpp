#include "game/core/Pelno.h"

namespace game {

ENG_REFLECT(Pelno, eng::Component) {}

const PelnoSettings* Pelno::Settings() {
  auto& cached = ProcessState<std::shared_ptr<const PelnoSettings>>();
  if (!cached) cached = eng::Engine::Current().assets().Load<PelnoSettings>(kSettingsPath);
  return cached.get();
}

} // namespace game
