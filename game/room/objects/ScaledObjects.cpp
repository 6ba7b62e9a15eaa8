// The props that scale in with a puff: the dress changer and the table.
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Pelno.h"
#include "game/room/objects/DressChanger.h"
#include "game/room/objects/TableObject.h"
#include "game/room/particles/ParticleService.h"

namespace game {

ENG_REFLECT(DressChanger, BaseObject) { f("particleMesh", &DressChanger::particleMesh); }

void SubObjectDefination::Reflect(eng::Fields<SubObjectDefination>& f) {
  f("keys", &SubObjectDefination::keys)("sceneObject", &SubObjectDefination::sceneObject);
}

ENG_REFLECT(TableObject, BaseObject) {
  f("objects", &TableObject::objects)("particleMesh", &TableObject::particleMesh);
}

namespace {

// Without a particle service the puff is skipped and the prop still scales in.
void Puff(ParticleService* particles, eng::SceneObject& at, eng::PrimitiveShape mesh) {
  if (particles) particles->PlayParticleByType(ParticleType::Puf, at, mesh);
}

// Starts from zero so the prop is not seen at full size first. The end scale is 1, whatever the
// template had; OutBack overshoots it briefly before settling.
void ScaleIn(eng::Transform& t, float seconds) {
  t.localScale = glm::vec3(0);
  eng::Tweens::Scale(t, 1.0f, seconds).SetEase(eng::Ease::OutBack);
}

} // namespace

void DressChanger::Init() {
  Puff(Pelno::GetService<ParticleService>(), object(), particleMesh);
  ScaleIn(transform(), kScaleTime);
  duration = kScaleTime + kSettleTime;
}

// Callers wait for the whole shrink here, unlike the table's removal.
void DressChanger::Destroy() {
  ScaleOutAndDestroy(kScaleTime);
  duration = kScaleTime;
}

void TableObject::Init() {
  particleService = Pelno::GetService<ParticleService>();
  Puff(particleService.Get(), object(), particleMesh);
  // Only switches matching sub-objects on; the others keep the active state they were authored
  // with. key must already be set, which ObjectHandler::AddFrom does before Init.
  for (const SubObjectDefination& sub : objects)
    if (sub.sceneObject && std::find(sub.keys.begin(), sub.keys.end(), key) != sub.keys.end())
      sub.sceneObject->SetActive(true);
  ScaleIn(transform(), kScaleInTime);
  duration = kScaleInTime + kSettleTime;
}

void TableObject::Destroy() {
  ScaleOutAndDestroy(kScaleOutTime);
  // Shorter than the scale-out on purpose of the constants: callers go on after 0.2 seconds while
  // the table shrinks for 0.65.
  duration = kRemoveWait;
}

} // namespace game
