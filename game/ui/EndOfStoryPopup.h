#pragma once
// What the two end-of-story pop-ups share: when their appear starts, the
// white card grows from 1450 to its authored height (width unchanged) over
// 0.86 s, starting 0.21 s later, in real time.
#include "engine/core/Object.h"
#include "game/ui/BasePopup.h"

namespace game {

class EndOfStoryPopup : public BasePopup {
public:
  ENG_TYPE(EndOfStoryPopup)

  eng::Ref<eng::Image> whiteBackground;

  static constexpr float kStartHeight = 1450; ///< Reference pixels.
  static constexpr float kGrowDelay = 0.21f;  ///< Seconds.
  static constexpr float kGrowTime = 0.86f;   ///< Seconds.

protected:
  void Initialize() override;
  void AppearStarted() override;

private:
  float authoredHeight_ = 0;
};

} // namespace game
