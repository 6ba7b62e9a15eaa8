#pragma once
// Plays an input script (app/core/InputScript.h) into a running game: each
// frame, after the UI has laid out, it checks the current step's condition
// and hands its action to the scripted fingers, which press and release on
// the following frames through the same path as real touches.
//
// An element is shown when it is active, fully faded in (every canvas group
// above it at full opacity) and, for a step that touches it, takes touches.
// A step whose element does not show in time, or whose element cannot be
// found, logs "Script line N: ..." as an error and fails the script: the game
// is asked to quit and failed() turns true, so a scripted run never passes by
// waiting out its frame limit.
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/core/InputScript.h"
#include "engine/core/Engine.h"

namespace app {

class ScriptPlayer {
public:
  ScriptPlayer(eng::Engine& engine, InputScript script);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Writes this frame's picture (the window build sets it); false when it
  // could not. Without it a screenshot step is skipped with a warning.
  std::function<bool(const std::string& path)> onScreenshot;

  bool finished() const { return next_ >= script_.steps.size(); }
  bool failed() const { return failed_; }

  // The screen point (pixels, y up) of a shown element named as the last name
  // of `path` ("Popup/Card/Ok") below objects named as the names before it,
  // in order though not necessarily directly ("Popup/Ok" finds it too); the
  // one drawn on top when several match. `touchable` asks that it take touches.
  static std::optional<glm::vec2> FindShown(const std::string& path, bool touchable);

private:
  void Step();
  bool Ready(const ScriptStep& step);
  bool Act(const ScriptStep& step);
  std::optional<glm::vec2> Where(const ScriptTarget& target, const ScriptStep& step);
  void Fail(const ScriptStep& step, const std::string& message);

  eng::Engine& engine_;
  InputScript script_;
  std::size_t next_ = 0;
  long long stepStart_ = -1; // frame the current step began waiting
  int hook_ = 0;
  bool failed_ = false;
};

} // namespace app
