#pragma once
// A tap: press and release, repeated after a move to a random appear
// position (by default a press of 0.3 s, a release of 0.3 s, a 0.3 s move).
#include "game/ui/BaseHandTutorial.h"

namespace game {

class TapHandTutorial : public BaseHandTutorial {
public:
  ENG_TYPE(TapHandTutorial)
  void SetDefaults() override;
  void PlayHandAnimation(bool isFirst = true) override;
};

} // namespace game
