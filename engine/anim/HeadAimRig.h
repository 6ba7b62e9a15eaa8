#pragma once
// Turns a figure's head towards a target. With `weight` 0 the head keeps
// the animated pose; with 1 it faces the target, as far as the neck allows
// (`maxYaw` either side, `maxPitch` up or down); in between it blends. The
// animator applies it last, after every layer; the game tweens the weight.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class CharacterFigure;
struct FigurePose;

class HeadAimRig : public Component {
public:
  ENG_TYPE(HeadAimRig)

  float weight = 0;        ///< Blend from the animated head (0) to aiming (1). [0, 1]
  Ref<SceneObject> target; ///< What the head looks at; none leaves the head alone.
  float maxYaw = 75;       ///< Degrees the head turns either side. [0, 180]
  float maxPitch = 40;     ///< Degrees it nods up or down. [0, 90]

  // Blends the head channels of `pose` (of `figure`) towards the target.
  void Apply(const CharacterFigure& figure, FigurePose& pose) const;
};

} // namespace eng
