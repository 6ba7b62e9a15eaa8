#pragma once
// Stops the idle particle effect on its object once a story run plays.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

class EmojiParticleController : public eng::Component {
public:
  ENG_TYPE(EmojiParticleController)

protected:
  void OnCreate() override;

private:
  eng::Routine CRStopWhenPlaying();
  eng::Ref<eng::ParticleSystem> _particle;
};

} // namespace game
