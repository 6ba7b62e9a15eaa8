#pragma once
// Particle effects of the room, by type and by key.
//
// By type: the game's own logic (a character revealed, a prop's puff, a
// popped gum bubble) plays a copy of one of the authored templates of that
// type, picked at random, under a parent. By key: story commands raise
// OnPlayParticleByID / OnStopParticleByID, and the ParticleHandlers placed
// in the room play or stop the effects they list under that key. A type
// with no template, or a key no handler lists, shows nothing.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/render/model/MeshData.h"
#include "game/core/BaseService.h"
#include "game/room/particles/ParticleType.h"

namespace eng {
class MeshRenderer;
class ParticleSystem;
class SceneObject;
} // namespace eng

namespace game {

struct ParticleDefinition {
  ParticleType particleType = ParticleType::Puf;
  eng::TemplateRef particle; ///< a template whose root is a ParticleSystem
  static void Reflect(eng::Fields<ParticleDefinition>& f);
};

class ParticleService : public BaseService<ParticleService> {
public:
  ENG_TYPE(ParticleService)

  eng::Event<std::string> OnPlayParticleByID;
  eng::Event<std::string> OnStopParticleByID;
  std::vector<ParticleDefinition> particleDefinitions;

  // One of the templates of that type, uniformly at random; null when none.
  const eng::TemplateAsset* GetParticleByType(ParticleType type) const;
  // Seconds of one emission cycle of such a template; 0 when none.
  float GetParticleDurationByType(ParticleType type) const;
  // Plays a copy under `parent` at its origin; null when the type has no template.
  eng::ParticleSystem* PlayParticleByType(ParticleType type, eng::SceneObject& parent);
  // The same, with every mesh-shaped system in the copy born on `mesh`.
  eng::ParticleSystem* PlayParticleByType(ParticleType type, eng::SceneObject& parent, eng::PrimitiveShape mesh);
  // The same, with every renderer-shaped system in the copy born on `renderer`.
  eng::ParticleSystem* PlayParticleByType(ParticleType type, eng::SceneObject& parent, eng::MeshRenderer& renderer);

  void PlayParticleByID(const std::string& id) { OnPlayParticleByID.Raise(id); }
  void StopParticleByID(const std::string& id) { OnStopParticleByID.Raise(id); }

private:
  eng::SceneObject* Spawn(ParticleType type, eng::SceneObject& parent);
};

} // namespace game
