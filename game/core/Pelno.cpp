/*
 * Backs the registry's non-template parts: type slot numbers, counted for the whole process, and
 * the settings cache, kept in the running engine's module state.
 */
#include "game/core/Pelno.h"

namespace game {

ENG_REFLECT(Pelno, eng::Component) {}

namespace {
std::shared_ptr<const PelnoSettings>& CachedSettings() { return ProcessState<std::shared_ptr<const PelnoSettings>>(); }
} // namespace

std::size_t Pelno::NextSlot() {
  // A slot number outlives an engine, so a fresh Table may first grow at a high index.
  static std::size_t next = 0; // main thread only, as every registry call
  return next++;
}

const PelnoSettings* Pelno::Settings() {
  auto& cached = CachedSettings();
  if (!cached) cached = eng::Engine::Current().assets().Load<PelnoSettings>(kSettingsPath);
  return cached.get();
}

void Pelno::SetSettings(std::shared_ptr<const PelnoSettings> settings) { CachedSettings() = std::move(settings); }

} // namespace game
