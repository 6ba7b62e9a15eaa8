#pragma once
// Hot reload (`--watch`): the content folder is looked at a few times a
// second, and a changed JSON file (a story, a comment list, a template, any
// data asset) is checked and, when it passes, swapped in while the game
// runs. A story goes through the story checker, anything else must parse and
// load as the game loads it; a file that fails is refused and the game keeps
// what it had. Swapping updates the loaded asset in place
// (eng::Assets::Reload), so everything holding it sees the change. When the
// running story's own file changed, the story starts again at the step it
// was on (the event it waited on, which then decides the run), or at its
// initial event when that event is gone.
//
// Each change ends in one short notice ("Reloaded stories/x.json: the story
// goes on from event 'y'", or "Not reloaded: " and the checker's message),
// handed to `onNotice` and logged. A file is taken once it has stopped
// changing for one look, so an editor's half-written save is not read.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace app {

class ContentWatcher {
public:
  ContentWatcher(eng::Engine& engine, double lookEverySeconds = 0.25);
  ~ContentWatcher();
  ContentWatcher(const ContentWatcher&) = delete;
  ContentWatcher& operator=(const ContentWatcher&) = delete;

  std::function<void(const std::string&)> onNotice;

  // Looks now (the engine's hook looks every `lookEverySeconds` of real time).
  void Look();
  // Checks and swaps in one file by its path in the content folder; returns the notice.
  std::string Apply(const std::string& path);

private:
  struct Stamp {
    long long time = 0;
    long long size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;
  std::string Refusal(const std::string& path, const std::string& why) const;
  std::string RestartStoryIfRunning(const std::string& path);

  eng::Engine& engine_;
  double every_;
  double nextLook_ = 0;
  int hook_ = 0;
  std::map<std::string, Stamp> known_;   // what the last look saw
  std::map<std::string, Stamp> pending_; // changed at the last look: taken when unchanged at the next
};

} // namespace app
