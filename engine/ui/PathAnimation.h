#pragma once
// Moves a UI element round a closed path of anchored positions, lap after
// lap, once told to play: the animation player of a figure-eight hand
// tutorial. The path is `points` as authored, or, when that is empty, a
// figure eight of `figureEightSize` lying on its side; both are offsets
// from where the element stands when Play is called. A lap takes `lapTime`
// seconds at speed 1, in unscaled time (the hand must not slow down when
// the game does); the element moves at a steady speed along the path.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/Gestures.h"

namespace eng {

class PathAnimation : public Component {
public:
  ENG_TYPE(PathAnimation)

  std::vector<glm::vec2> points;       ///< Offsets from the start, reference pixels; empty: a figure eight.
  glm::vec2 figureEightSize{260, 130}; ///< Width and height of the figure eight, reference pixels. [> 0]
  float lapTime = 1;                   ///< Seconds a lap takes at speed 1. [> 0]

  // Starts from the element's current place (or restarts) at `speed` laps
  // per lapTime. [speed > 0]
  void Play(float speed = 1);
  void Stop();
  bool playing() const { return playing_; }
  // The offset from the start at `laps` laps along. [any]
  glm::vec2 OffsetAt(float laps) const;

  void OnUpdate() override;
  void OnDisable() override { Stop(); }

private:
  PathTrace Path() const;
  PathTrace path_; // built when play starts
  bool playing_ = false;
  float speed_ = 1, laps_ = 0;
  glm::vec2 start_{0, 0};
};

} // namespace eng
