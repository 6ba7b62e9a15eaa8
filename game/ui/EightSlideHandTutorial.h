#pragma once
// A figure-eight movement played by an authored animation below it, at
// speed 1 / duration; the animation loops by itself.
#include "engine/core/Object.h"
#include "game/ui/BaseHandTutorial.h"

namespace game {

class EightSlideHandTutorial : public BaseHandTutorial {
public:
  ENG_TYPE(EightSlideHandTutorial)

  // Starts the authored animation player at a speed; set by the code that
  // owns the animation player type.
  static inline std::function<void(eng::SceneObject& tutorial, float speed)> PlayFigureEight;

  void SetDefaults() override;
  void PlayHandAnimation(bool isFirst = true) override;
};

} // namespace game
