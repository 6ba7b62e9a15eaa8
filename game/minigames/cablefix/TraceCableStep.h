#pragma once
// Cable fix, first step: the cable behind the desk is knotted; tracing the
// glowing figure eight over it with one finger undoes a knot per lap. The
// finger must keep near the eight (lifting or wandering off only pauses
// the count), either way round; `laps` laps before the time runs out win.
// The guide's dots light up behind the finger as the lap fills.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/input/Gestures.h"
#include "game/minigames/MiniGameStep.h"

namespace eng {
class Image;
class RectTransform;
class SceneObject;
} // namespace eng

namespace game {

class TraceCableStep : public MiniGameStep {
public:
  ENG_TYPE(TraceCableStep)

  glm::vec2 pathCentre{0, 150};                  ///< from the screen's centre, reference pixels
  glm::vec2 pathSize{760, 380};                  ///< width and height of the eight, reference pixels. [> 0]
  float tolerance = 95;                          ///< how far off the eight a finger may be, reference pixels. [> 0]
  int laps = 2;                                  ///< laps (knots) to win. [>= 1]
  int dots = 40;                                 ///< dots that draw the guide. [>= 8]
  eng::Ref<eng::RectTransform> guide;            ///< the guide's dots are made under it
  eng::Ref<eng::Image> marker;                   ///< the spark under the finger while it traces
  std::vector<eng::Ref<eng::SceneObject>> knots; ///< one goes per lap

  const eng::PathTrace& trace() const { return trace_; }
  void Autoplay(eng::ScriptedFingers& fingers, bool win) override;

protected:
  void Begin() override;
  void Tick(float dt) override;

private:
  void MakeGuide();
  void ShowProgress();

  eng::FingerGesture gesture_;
  eng::PathTrace trace_;
  std::vector<eng::Ref<eng::Image>> dots_;
  int undone_ = 0;
};

} // namespace game
