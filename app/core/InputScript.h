#pragma once
// A script of input steps (`streamer --script FILE`): what a player does,
// written down so that tests and the gallery reach every screen, in the
// window and headless alike. The format is documented for its authors in
// docs/scripted-input.md; in short, one step a line:
//
//   # a comment
//   when HomeMenu/Settings tap        wait until the element shows, then tap it
//   at 600 tap 0.5 0.8                at frame 600, tap a point (fractions of the window, from the top left)
//   after 30 hold ConsentPopup/Agree for 40
//   slide 0.2 0.5 to 0.8 0.5 over 20
//   key Escape
//   screenshot docs/screens/home.png
//   quit
//
// A step is an optional condition followed by an optional action; each step
// starts when the one before has finished (its fingers lifted).
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

// Where an action touches: an element by the end of its path of names
// ("HomeMenu/Settings"), or a point as fractions of the window (0..1, from the
// top left).
struct ScriptTarget {
  std::string path;
  glm::vec2 point{0, 0};
  bool IsElement() const { return !path.empty(); }
};

struct ScriptStep {
  enum class Wait { None, AtFrame, AfterFrames, WhenShown };
  enum class Action { None, Tap, Hold, Slide, Key, Screenshot, Quit };

  int line = 0; // in the file, for messages
  Wait wait = Wait::None;
  long long frame = 0; // AtFrame: the frame; AfterFrames: frames to wait
  std::string shown;   // WhenShown: the element awaited
  int within = 1200;   // WhenShown: frames to wait before the script fails [>= 1]
  Action action = Action::None;
  ScriptTarget target; // Tap, Hold, Slide (its start)
  ScriptTarget to;     // Slide: where it ends
  int frames = 1;      // Hold and Slide: how long, in frames [>= 1]
  std::string text;    // Key: the key's name; Screenshot: the file
};

struct InputScript {
  std::vector<ScriptStep> steps;
  std::string error; // "line 3: ..." when the text could not be read; the steps are then empty
  bool ok() const { return error.empty(); }
};

InputScript ParseInputScript(const std::string& text);
// Reads and parses a file; a file that cannot be read is an error too.
InputScript LoadInputScript(const std::string& path);

} // namespace app
