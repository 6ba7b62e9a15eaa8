#pragma once
// Authored effects placed in the room, played and stopped by key from the
// story (ParticleService::PlayParticleByID). Playing a key makes a fresh
// copy of every effect listed under it, here; stopping it stops their
// emission and lets the live particles finish (the copies stay). A key
// played again before it was stopped replaces the remembered copy, so one
// stop ends the newest.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class ParticleSystem;
}

namespace game {

struct ParticleWithKey {
  std::vector<std::string> keys;
  eng::TemplateRef particle; ///< a template whose root is a ParticleSystem
  static void Reflect(eng::Fields<ParticleWithKey>& f);
};

class ParticleHandler : public eng::Component {
public:
  ENG_TYPE(ParticleHandler)

  std::vector<ParticleWithKey> particles;
  std::unordered_map<std::string, eng::Ref<eng::ParticleSystem>> spawnedParticles;

  void OnParticlePlay(const std::string& key);
  void OnParticleStop(const std::string& key);

  void OnEnable() override;
  void OnDisable() override;

private:
  std::vector<eng::Connection> connections_;
};

} // namespace game
