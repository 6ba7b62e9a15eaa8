#pragma once
// A slide from the tutorial's place to `To` (and back, in the ping-pong
// style), with a press before and a release after when HasTapAnimation.
// The caption sits halfway along the slide.
#include <glm/vec2.hpp>

#include "game/ui/BaseHandTutorial.h"

namespace game {

class SlideHandTutorial : public BaseHandTutorial {
public:
  ENG_TYPE(SlideHandTutorial)

  glm::vec2 to{200, 0}; ///< Anchored position the hand slides to, reference pixels.
  bool hasTapAnimation = true;

  glm::vec2 To() const { return to; }
  void SetTo(glm::vec2 v) { to = v; }
  bool HasTapAnimation() const { return hasTapAnimation; }
  void SetHasTapAnimation(bool v) { hasTapAnimation = v; }

  void SetDefaults() override;
  void PlayHandAnimation(bool isFirst = true) override;
};

} // namespace game
