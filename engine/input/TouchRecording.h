#pragma once
// Finger events as they were fed to the input module, frame by frame: a
// player's (or the autoplay bot's) touches kept so that a test can replay
// them exactly, through the same path as real touches
// (ScriptedFingers::Replay). Frames count from the start of the recording;
// positions are screen pixels of `screenSize` and are scaled to the
// screen they are replayed on. The file form is
//   { "screen": [1080, 1920], "events": [[frame, id, "Down", x, y], ...] }
// with phases "Down", "Move", "Up" and "Cancel".
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

enum class FingerPhase { Down, Move, Up, Cancel };

struct TouchEvent {
  int frame = 0; ///< Frames since the recording began. [>= 0]
  int id = 0;
  FingerPhase phase = FingerPhase::Down;
  glm::vec2 screen{0, 0};
};

struct TouchRecording {
  glm::vec2 screenSize{1080, 1920};
  std::vector<TouchEvent> events; ///< In the order they were fed.

  std::string ToJson() const;
  // Empty, with `error` saying why, when the text is not a recording.
  static std::optional<TouchRecording> FromJson(const std::string& text, std::string* error = nullptr);
};

} // namespace eng
