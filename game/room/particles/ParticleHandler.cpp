/*
 * Turns the ParticleService's play and stop events into effects under this object. While enabled,
 * the handler listens to both events; a play instantiates the matching templates and remembers a
 * system under the key in spawnedParticles, where a later stop looks it up.
 */
#include "game/room/particles/ParticleHandler.h"

#include <algorithm>

#include "engine/core/Loader.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/Pelno.h"
#include "game/room/particles/ParticleService.h"

namespace game {

void ParticleWithKey::Reflect(eng::Fields<ParticleWithKey>& f) {
  f("keys", &ParticleWithKey::keys)("particle", &ParticleWithKey::particle);
}

ENG_REFLECT(ParticleHandler, eng::Component) { f("particles", &ParticleHandler::particles); }

void ParticleHandler::OnEnable() {
  auto* service = Pelno::GetService<ParticleService>();
  if (!service) return;
  eng::Ref<ParticleHandler> self(this);
  // The lambda holds a Ref rather than a bare this, so a call that arrives after the handler is
  // gone does nothing.
  connections_.push_back(service->OnPlayParticleByID.Subscribe([self](const std::string& key) {
    if (self) self->OnParticlePlay(key);
  }));
  connections_.push_back(service->OnStopParticleByID.Subscribe([self](const std::string& key) {
    if (self) self->OnParticleStop(key);
  }));
}

// Without the disconnect, enabling again would subscribe a second time and each play would make
// two copies.
void ParticleHandler::OnDisable() {
  for (eng::Connection& c : connections_) c.Disconnect();
  connections_.clear();
}

void ParticleHandler::OnParticlePlay(const std::string& key) {
  for (const ParticleWithKey& entry : particles) {
    if (!entry.particle || std::find(entry.keys.begin(), entry.keys.end(), key) == entry.keys.end()) continue;
    eng::SceneObject* copy = eng::Instantiate(*entry.particle, &object());
    auto* system = copy ? copy->GetComponent<eng::ParticleSystem>() : nullptr;
    // A copy without a ParticleSystem on its root is neither played nor remembered.
    if (!system) continue;
    spawnedParticles[key] = system;
    system->Play();
  }
}

void ParticleHandler::OnParticleStop(const std::string& key) {
  auto it = spawnedParticles.find(key);
  if (it == spawnedParticles.end()) return;
  if (eng::ParticleSystem* system = it->second.Get()) system->Stop();
  // Forgetting the key makes a second stop for it do nothing until it is played again.
  spawnedParticles.erase(it);
}

} // namespace game
