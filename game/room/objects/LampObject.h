#pragma once
// A lamp prop whose own animation starts when it is removed. Its fire
// particle is played by that animation (PlayFireParticle, an animation
// event), never by the game's logic.
#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/particles/ParticleSystem.h"
#include "game/room/objects/BaseObject.h"

namespace game {

class LampObject : public BaseObject {
public:
  ENG_TYPE(LampObject)

  eng::Ref<eng::ParticleSystem> fireParticle;

  LampObject() { destroyIndex = 1; }
  void Init() override;
  void Destroy() override;
  void PlayFireParticle();

private:
  eng::Animator* Anim();
  eng::Ref<eng::Animator> _animator;
};

} // namespace game
