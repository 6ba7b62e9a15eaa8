#pragma once
// The developer panel: F1 shows and hides it over the game (a canvas above
// every other, in the scene that survives loads). Its buttons are the
// developer options (DeveloperOptions.h); the line at its foot says what
// the last one did. "Jump to event" lists the current story's events, one
// button each. Notices from elsewhere (hot reload) show in a strip at the
// top of the screen for a few seconds, whether the panel is open or not.
//
// Developer options are on in a development build and, in a release build,
// only with --dev; without them F1 does nothing and only notices show.
#include <functional>
#include <string>
#include <vector>

#include "app/core/DeveloperOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
class Text;
} // namespace eng

namespace app {

class DeveloperPanel {
public:
  DeveloperPanel(eng::Engine& engine, bool withOptions);
  ~DeveloperPanel();
  DeveloperPanel(const DeveloperPanel&) = delete;
  DeveloperPanel& operator=(const DeveloperPanel&) = delete;

  void Toggle();
  bool IsOpen() const { return open_; }
  // Shows `text` in the top strip for a few seconds of real time.
  void ShowNotice(const std::string& text);
  const std::string& notice() const { return notice_; }
  bool NoticeShown() const;

  // The buttons shown now, by label; Press taps one as a player would.
  std::vector<std::string> Labels() const;
  bool Press(const std::string& label);
  const std::string& message() const { return message_; } ///< what the last option did

private:
  struct Entry {
    std::string label;
    std::function<std::string()> action;
  };
  void Build();
  void ShowPage(std::vector<Entry> entries);
  std::vector<Entry> OptionsPage();
  std::vector<Entry> EventsPage();
  void Say(std::string message);
  void Step();

  eng::Engine& engine_;
  DeveloperOptions options_;
  int hook_ = 0;
  bool withOptions_;
  bool open_ = false;
  eng::Ref<eng::SceneObject> root_, panel_, buttons_, noticeStrip_;
  eng::Ref<eng::Text> messageText_, noticeText_;
  std::vector<Entry> entries_;
  std::string message_, notice_;
  double noticeUntil_ = 0;
};

} // namespace app
