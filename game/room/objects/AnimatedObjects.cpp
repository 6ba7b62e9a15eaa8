// The props run by their own animators: the gum bubble and the lamp.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/Pelno.h"
#include "game/room/objects/GumObject.h"
#include "game/room/objects/LampObject.h"
#include "game/room/particles/ParticleService.h"

namespace game {

ENG_REFLECT(GumObject, BaseObject) {
  f("destroyDelay", &GumObject::destroyDelay)("skinnedMeshRenderer", &GumObject::skinnedMeshRenderer)(
      "gumAnimator", &GumObject::gumAnimator);
}
ENG_REFLECT(LampObject, BaseObject) { f("fireParticle", &LampObject::fireParticle); }

void GumObject::Init() {
  duration = 0;
  if (eng::Animator* animator = gumAnimator.Get()) animator->SetTrigger(kBubbleTrigger);
  object().SetParent(nullptr, true);
}

void GumObject::Destroy() {
  duration = 0;
  // Shown, the gum hangs loose in the room: its pop is born where it is and
  // stays when the gum goes (not at the room's origin).
  if (auto* particles = Pelno::GetService<ParticleService>()) {
    eng::SceneObject* parent = object().parent();
    eng::SceneObject& at = parent ? *parent : object();
    eng::MeshRenderer* shape = skinnedMeshRenderer.Get();
    eng::ParticleSystem* pop = shape ? particles->PlayParticleByType(ParticleType::Gum, at, *shape)
                                     : particles->PlayParticleByType(ParticleType::Gum, at);
    if (pop && !parent) pop->object().SetParent(nullptr, true);
  }
  StartRoutine(CRDestroyLater(destroyDelay));
}

eng::Routine GumObject::CRDestroyLater(float seconds) {
  co_await eng::WaitSeconds(seconds);
  eng::Destroy(&object());
}

eng::Animator* LampObject::Anim() {
  if (!_animator) _animator = GetComponent<eng::Animator>();
  return _animator.Get();
}

void LampObject::Init() { duration = 0; }

void LampObject::Destroy() {
  duration = 0;
  if (eng::Animator* animator = Anim()) animator->SetEnabled(true);
}

void LampObject::PlayFireParticle() {
  eng::ParticleSystem* fire = fireParticle.Get();
  if (!fire) return;
  fire->object().SetActive(true);
  fire->Play();
}

} // namespace game
