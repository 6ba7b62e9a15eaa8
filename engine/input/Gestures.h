#pragma once
// One-finger gestures read from the input module frame by frame: a tap, a
// hold, a slide (a quick swipe in one of four directions) and a drag, and
// tracing along a closed path such as a figure eight.
//
// FingerGesture follows the first finger that touches down (outside the UI
// unless told otherwise) from that frame until the frame it lifts, and
// ignores every other finger meanwhile, so a second finger never steals or
// ends a gesture. Distances are reference pixels: screen pixels scaled as if
// the screen were 1080 wide, so a gesture asks the same of the player on
// every screen. Positions stay screen pixels (origin bottom-left, y up).
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class Input;

enum class SwipeDirection { None, Left, Right, Up, Down };

class FingerGesture {
public:
  bool ignoreStartedOverUi = true; ///< Fingers that touch down on a UI raycast target are not followed.
  float swipeDistance = 120;       ///< Shortest slide that is a swipe, reference pixels. [> 0]
  float swipeTime = 0.6f;          ///< Longest touch that is still a swipe, seconds. [> 0]

  // Once a frame, after the input phase.
  void Update(const Input& input);
  // Stops following the finger; it is not picked up again until it lifts.
  void Cancel();

  bool pressed() const { return following_; } ///< A finger is followed (its lift frame included).
  bool began() const { return following_ && began_; }
  bool ended() const { return following_ && ended_; }
  bool tapped() const { return ended() && tap_; }
  float heldTime() const { return following_ ? heldTime_ : 0; } ///< Seconds since touch-down.
  glm::vec2 screenPosition() const { return position_; }        ///< Screen pixels.
  glm::vec2 screenDelta() const { return following_ ? delta_ : glm::vec2(0); }
  glm::vec2 slide() const { return (position_ - start_) * scale_; } ///< Since touch-down, reference pixels.
  // On the lift frame, the direction of a quick, long slide; else None.
  SwipeDirection swiped() const;

private:
  int id_ = -1;
  bool following_ = false, began_ = false, ended_ = false, tap_ = false;
  float heldTime_ = 0, scale_ = 1;
  glm::vec2 position_{0}, start_{0}, delta_{0};
};

// A finger's progress along a closed path (points in any units, the path
// closing from the last point back to the first). The finger has to touch
// within `tolerance` of the path, then keep within it: each position is
// matched only against the stretch of path near the last match, so where a
// figure eight crosses itself the trace stays on the branch it is on.
// Progress is signed (the direction of the first move counts as positive)
// and going back undoes it.
class PathTrace {
public:
  PathTrace() = default;
  PathTrace(std::vector<glm::vec2> closedPath, float tolerance);

  // Feeds the finger's position; false while it is off the path.
  bool Feed(glm::vec2 point);
  // The finger lifted: the next touch must land on the path again.
  void Lift() { engaged_ = false; }
  void Reset();

  bool engaged() const { return engaged_; }
  float laps() const;                          ///< Times round the path, in the direction of the first move. [>= 0]
  int direction() const { return direction_; } ///< +1 or -1 along the points once moved; 0 before
  float length() const { return total_; }
  // The point at arc length `s` (wrapped), and where the last match was.
  glm::vec2 PointAt(float s) const;
  float matchedAt() const { return at_; }
  const std::vector<glm::vec2>& points() const { return points_; }
  float tolerance() const { return tolerance_; }

private:
  struct Match {
    float along = 0, distance = 1e30f;
  };
  Match Nearest(glm::vec2 point, float from, float to) const; // over arc lengths [from, to], unwrapped

  std::vector<glm::vec2> points_;
  std::vector<float> starts_; // arc length at each point
  float total_ = 0, tolerance_ = 1;
  bool engaged_ = false;
  float at_ = 0, progress_ = 0;
  int direction_ = 0; // the sign of the first move
};

// A figure eight lying on its side (two loops, left and right) of `size`
// around `centre`: x = w/2 sin t, y = h/2 sin 2t, in `points` steps.
std::vector<glm::vec2> FigureEightPath(glm::vec2 centre, glm::vec2 size, int points = 64);

} // namespace eng
