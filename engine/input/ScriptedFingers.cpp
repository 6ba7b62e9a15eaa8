/*
 * Queues finger actions and plays them back through Input::FeedFinger, so scripted touches take
 * the same route as real ones. The builder methods append steps and return the script for
 * chaining. Input::Update calls Step once a frame, and a step normally uses up at least one frame,
 * so a Tap lasts two.
 */
#include "engine/input/ScriptedFingers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace eng {

ScriptedFingers::StepData ScriptedFingers::Make(Kind kind, int id, glm::vec2 pos, int frames) {
  StepData s;
  s.kind = kind;
  s.id = id;
  s.pos = pos;
  s.frames = frames;
  return s;
}

ScriptedFingers& ScriptedFingers::Press(glm::vec2 screen, int id) {
  steps_.push_back(Make(Kind::Press, id, screen));
  return *this;
}

ScriptedFingers& ScriptedFingers::MoveTo(glm::vec2 screen, int frames, int id) {
  // Step divides by the frame count, so it has to be at least 1.
  steps_.push_back(Make(Kind::Move, id, screen, std::max(frames, 1)));
  return *this;
}

ScriptedFingers& ScriptedFingers::Release(int id) {
  steps_.push_back(Make(Kind::Release, id));
  return *this;
}

ScriptedFingers& ScriptedFingers::Wait(int frames) {
  if (frames > 0) steps_.push_back(Make(Kind::Wait, 0, {}, frames));
  return *this;
}

ScriptedFingers& ScriptedFingers::Tap(glm::vec2 screen, int id) { return Press(screen, id).Release(id); }

ScriptedFingers& ScriptedFingers::Drag(glm::vec2 from, glm::vec2 to, int frames, int id) {
  return Press(from, id).MoveTo(to, frames, id).Release(id);
}

ScriptedFingers& ScriptedFingers::TapObject(std::string path, int id) {
  StepData s = Make(Kind::TapObject, id);
  s.path = std::move(path);
  steps_.push_back(std::move(s));
  return *this;
}

ScriptedFingers& ScriptedFingers::Replay(const TouchRecording& recording, glm::vec2 screenSize) {
  const glm::vec2 scale = screenSize / recording.screenSize;
  int frame = 0; // the frame the next step plays on
  for (const TouchEvent& e : recording.events) {
    Wait(e.frame - frame);
    // Each event takes a frame of its own. After one on frame 3 the next step plays on 4, so a
    // second event from frame 3 slips to 4, and later waits shrink to catch up.
    frame = std::max(frame, e.frame) + 1;
    const glm::vec2 at = e.screen * scale;
    switch (e.phase) {
      case FingerPhase::Down:
        Press(at, e.id);
        break;
      case FingerPhase::Move:
        MoveTo(at, 1, e.id);
        break;
      case FingerPhase::Up:
      case FingerPhase::Cancel:
        Release(e.id);
        break; // a script lifts; it does not cancel
    }
  }
  return *this;
}

void ScriptedFingers::Step(Input& input) {
  // Plays steps until one has used up this frame.
  while (!steps_.empty()) {
    StepData& s = steps_.front();
    const Finger* f = input.GetFinger(s.id);
    switch (s.kind) {
      case Kind::Press:
        input.FeedFinger(s.id, FingerPhase::Down, s.pos);
        steps_.pop_front();
        return;
      case Kind::Release:
        input.FeedFinger(s.id, FingerPhase::Up, f ? f->screenPosition : s.pos);
        steps_.pop_front();
        return;
      case Kind::Wait:
        if (++s.done >= s.frames) steps_.pop_front();
        return;
      case Kind::Move: {
        // The start is read when the move begins, since earlier steps decide where the finger is
        // by then. From 0 to 100 in 4 frames it feeds 25, 50, 75 and 100.
        if (s.done == 0) s.from = f ? f->screenPosition : s.pos;
        ++s.done;
        const float t = float(s.done) / float(s.frames);
        input.FeedFinger(s.id, FingerPhase::Move, s.from + (s.pos - s.from) * t);
        if (s.done >= s.frames) steps_.pop_front();
        return;
      }
      case Kind::TapObject: {
        // The element is looked up when the step plays, not when it was queued, so earlier steps
        // may bring it onto the screen.
        auto where = input.Locate(s.path);
        const int id = s.id;
        // Copied because pop_front destroys the step that s refers to, and the warning still needs
        // the path.
        const std::string path = s.path;
        steps_.pop_front();
        if (!where) {
          Log::Warning("ScriptedFingers: no UI element at '" + path + "' to tap");
          continue;
        }
        // Put at the front so the lift comes on the next frame, ahead of the steps already queued.
        steps_.push_front(Make(Kind::Release, id));
        input.FeedFinger(id, FingerPhase::Down, *where);
        return;
      }
    }
  }
}

} // namespace eng
