#pragma once
// A figure-eight movement played by the path animation below it (on the
// hand container, authored in the template), at speed 1 / duration; the
// animation loops by itself.
#include "engine/core/Object.h"
#include "game/ui/BaseHandTutorial.h"

namespace eng {
class PathAnimation;
}

namespace game {

class EightSlideHandTutorial : public BaseHandTutorial {
public:
  ENG_TYPE(EightSlideHandTutorial)

  void SetDefaults() override;
  void PlayHandAnimation(bool isFirst = true) override;

private:
  eng::Ref<eng::PathAnimation> _animator; // found on first use
};

} // namespace game
