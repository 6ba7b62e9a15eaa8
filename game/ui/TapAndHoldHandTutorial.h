#pragma once
// A press held while the hand trembles and a circle grows under the finger
// to (60, 60) over 4 s; the hold lasts until both have ended.
#include "engine/core/Object.h"
#include "game/ui/BaseHandTutorial.h"

namespace game {

class TapAndHoldHandTutorial : public BaseHandTutorial {
public:
  ENG_TYPE(TapAndHoldHandTutorial)

  eng::Ref<eng::Image> circleImage;

  static constexpr float kCircleGrowTime = 4; ///< Seconds.
  static constexpr float kCircleSize = 60;    ///< Reference pixels.

  void SetDefaults() override;
  void PlayHandAnimation(bool isFirst = true) override;
};

} // namespace game
