#pragma once
// One finger on the screen, as the input module sees it this frame.
//
// Positions are screen pixels with the origin at the bottom-left corner and y
// up, the same orientation as the UI's anchored positions. A finger exists
// from the frame it touches down (`down` true) through the frame it lifts
// (`up` true) and is gone the frame after. The mouse is finger 0.
#include <glm/vec2.hpp>

namespace eng {

struct Finger {
  int id = 0;                          ///< Platform id; the mouse is 0. Unique among live fingers.
  glm::vec2 screenPosition{0, 0};      ///< Now, in screen pixels (y up).
  glm::vec2 lastScreenPosition{0, 0};  ///< At the previous frame, in screen pixels.
  glm::vec2 startScreenPosition{0, 0}; ///< Where it touched down, in screen pixels.
  bool down = false;                   ///< Touched down this frame.
  bool up = false;                     ///< Lifted this frame (its last frame).
  bool tap = false;                    ///< Lifted this frame quickly and close to where it began.
  bool startedOverUi = false;          ///< Touched down over a UI raycast target.
  float heldTime = 0;                  ///< Seconds (unscaled) since it touched down. [>= 0]

  glm::vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
  bool isPressed() const { return !up; }
};

} // namespace eng
