#pragma once
// Fingers played from a script: tests and the autoplay bot press, move and
// release fingers exactly as a player would, one step per frame, through the
// same path as real touches. Every step that touches the screen takes one
// frame, so a tap is a press on one frame and a release on the next, which is
// what the UI needs to see a click.
//
//   input.script().Tap({540, 960}).Wait(10).TapObject("Canvas/Menu/GoLive");
//
// TapObject finds the element when its step runs (not when it is queued), so
// a script can name a button that a later frame creates; an element that
// cannot be found is logged as a warning and the step is skipped.
#include <deque>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/TouchRecording.h"

namespace eng {

class Input;

class ScriptedFingers {
public:
  ScriptedFingers& Press(glm::vec2 screen, int id = 0);
  // Moves in a straight line over `frames` frames. [frames >= 1]
  ScriptedFingers& MoveTo(glm::vec2 screen, int frames = 1, int id = 0);
  ScriptedFingers& Release(int id = 0);
  ScriptedFingers& Wait(int frames);
  ScriptedFingers& Tap(glm::vec2 screen, int id = 0);
  ScriptedFingers& Drag(glm::vec2 from, glm::vec2 to, int frames, int id = 0);
  // Taps the centre of the UI element at a scene path ("Canvas/Popup/Ok").
  ScriptedFingers& TapObject(std::string path, int id = 0);
  // Plays a recording's events on the frames they were recorded on,
  // counted from when its first step runs, scaled to `screenSize`. Events
  // of one frame are spread over as many frames (one step, one frame).
  ScriptedFingers& Replay(const TouchRecording& recording, glm::vec2 screenSize);

  bool idle() const { return steps_.empty(); }
  void Clear() { steps_.clear(); }

  // Input side: plays this frame's steps into `input`.
  void Step(Input& input);

private:
  enum class Kind { Press, Move, Release, Wait, TapObject };
  struct StepData {
    Kind kind = Kind::Wait;
    int id = 0;
    glm::vec2 pos{0, 0};
    int frames = 1;
    std::string path;
    int done = 0;         // frames already played of this step
    glm::vec2 from{0, 0}; // a move's start, taken when it begins
  };
  static StepData Make(Kind kind, int id, glm::vec2 pos = {0, 0}, int frames = 1);
  std::deque<StepData> steps_;
};

} // namespace eng
