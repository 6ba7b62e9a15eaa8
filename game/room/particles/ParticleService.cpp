/*
 * Picks a template by type, puts a copy under the given parent and starts it. All three
 * PlayParticleByType overloads go through Spawn and then PlayAll; the two with a shape argument
 * change the copy in between. Effects played by key do not pass through here: they are only raised
 * as events for the handlers.
 */
#include "game/room/particles/ParticleService.h"

#include "engine/core/Loader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/model/MeshRenderer.h"

namespace game {

void ParticleDefinition::Reflect(eng::Fields<ParticleDefinition>& f) {
  f("particleType", &ParticleDefinition::particleType)("particle", &ParticleDefinition::particle);
}

ENG_REFLECT(ParticleService, eng::Component) { f("particleDefinitions", &ParticleService::particleDefinitions); }

// Entries without a template are left out before the draw, and the random index counts matches,
// not definitions. If the matches sit at positions 0 and 3, found has two entries and index 1
// means position 3.
const eng::TemplateAsset* ParticleService::GetParticleByType(ParticleType type) const {
  std::vector<const eng::TemplateAsset*> found;
  for (const ParticleDefinition& d : particleDefinitions)
    if (d.particleType == type && d.particle) found.push_back(d.particle.get());
  if (found.empty()) return nullptr;
  return found[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(found.size())))];
}

// Reads the duration from the template's data without making a copy, looking only at components on
// the root. A system that does not state one gets the default of a fresh ParticleSystem. The
// template is drawn anew here, separately from the draw a play makes.
float ParticleService::GetParticleDurationByType(ParticleType type) const {
  const eng::TemplateAsset* particle = GetParticleByType(type);
  if (!particle) return 0;
  for (const auto& c : particle->root.value("components", eng::Json::array()))
    if (c.value("type", "") == eng::ParticleSystem::kTypeName)
      return c.value("duration", eng::ParticleSystem().duration);
  return 0;
}

eng::SceneObject* ParticleService::Spawn(ParticleType type, eng::SceneObject& parent) {
  const eng::TemplateAsset* particle = GetParticleByType(type);
  if (!particle) return nullptr;
  eng::SceneObject* copy = eng::Instantiate(*particle, &parent);
  // Overrides the offset the template's root was authored with, so the effect sits at the parent's
  // origin.
  if (copy) copy->transform().localPosition = glm::vec3(0);
  return copy;
}

namespace {

// Starts every system in the copy but returns only the root's, which is null if the root has none.
eng::ParticleSystem* PlayAll(eng::SceneObject* copy) {
  if (!copy) return nullptr;
  for (eng::ParticleSystem* ps : copy->GetComponentsInChildren<eng::ParticleSystem>()) ps->Play();
  return copy->GetComponent<eng::ParticleSystem>();
}

} // namespace

eng::ParticleSystem* ParticleService::PlayParticleByType(ParticleType type, eng::SceneObject& parent) {
  return PlayAll(Spawn(type, parent));
}

eng::ParticleSystem* ParticleService::PlayParticleByType(ParticleType type, eng::SceneObject& parent,
                                                         eng::PrimitiveShape mesh) {
  eng::SceneObject* copy = Spawn(type, parent);
  // The shape is set before PlayAll so that the first particles already use it. Systems with
  // another kind of shape keep theirs.
  if (copy)
    for (eng::ParticleSystem* ps : copy->GetComponentsInChildren<eng::ParticleSystem>())
      if (ps->shape == eng::ParticleShape::Mesh) ps->shapeMesh = mesh;
  return PlayAll(copy);
}

eng::ParticleSystem* ParticleService::PlayParticleByType(ParticleType type, eng::SceneObject& parent,
                                                         eng::MeshRenderer& renderer) {
  eng::SceneObject* copy = Spawn(type, parent);
  if (copy)
    for (eng::ParticleSystem* ps : copy->GetComponentsInChildren<eng::ParticleSystem>())
      if (ps->shape == eng::ParticleShape::MeshRenderer) ps->shapeRenderer = &renderer;
  return PlayAll(copy);
}

} // namespace game
