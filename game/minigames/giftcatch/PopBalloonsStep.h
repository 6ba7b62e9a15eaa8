#pragma once
// Gift rain, second step: bonus balloons float up from the bottom; tap one
// to pop it. `goal` pops win; `escapes` balloons flying off the top lose.
// Balloons rise faster as the step goes on. They are pictures made under
// `balloonParent`, which stands at the play screen's centre.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/input/Gestures.h"
#include "game/minigames/MiniGameStep.h"

namespace eng {
class Image;
class RectTransform;
} // namespace eng

namespace game {

class PopBalloonsStep : public MiniGameStep {
public:
  ENG_TYPE(PopBalloonsStep)

  int goal = 6;             ///< balloons to pop. [>= 1]
  int escapes = 3;          ///< balloons let go that lose. [>= 1]
  float spawnEvery = 0.75f; ///< seconds between balloons at first. [> 0]
  float riseSpeed = 420;    ///< reference pixels a second at first. [> 0]
  float speedUp = 18;       ///< added to the rise speed a second. [>= 0]
  float radius = 95;        ///< how near a balloon's middle a tap pops it, reference pixels. [> 0]
  float spread = 420;       ///< balloons rise within this far of the middle, reference pixels. [> 0]
  eng::Ref<eng::RectTransform> balloonParent;

  void Autoplay(eng::ScriptedFingers& fingers, bool win) override;

protected:
  void Begin() override;
  void Tick(float dt) override;
  void StepCompleted(bool isFail) override;

private:
  struct Balloon {
    eng::Ref<eng::Image> image;
    glm::vec2 at{0};
  };
  void Spawn();
  void Clear();
  void Show();

  eng::FingerGesture gesture_;
  std::vector<Balloon> balloons_;
  float nextBalloon_ = 0, speed_ = 0;
  int popped_ = 0, escaped_ = 0;
};

} // namespace game
