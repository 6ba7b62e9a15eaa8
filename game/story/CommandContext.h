#pragma once
// What a running story command can reach: the runner that called it (a weak
// reference, since the game scene may unload while a command waits), the
// stream it acts on, and the names of its story, event and command for its
// log lines. A command that fails after it started calls Fail: the error is
// logged and the event's step stays open, as for a call that does not bind.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace game {

class LiveStreamData;
class LSService;
class ResultActionCall;

struct CommandRun {
  bool failed = false; ///< some command of the event failed
};

struct CommandContext {
  eng::Ref<ResultActionCall> runner;
  std::string storyId;
  std::string eventId;
  std::string command;
  std::shared_ptr<CommandRun> run = std::make_shared<CommandRun>();

  // Null when the runner or the stream service is gone.
  LiveStreamData* Data() const;
  LSService* Stream() const;
  // Logs "Story 'S' event 'E': command 'C' failed: MESSAGE" and keeps the step open.
  void Fail(std::string_view message) const;

  // Story delays are whole milliseconds of scaled time: seconds x 1000,
  // truncated toward zero; a negative delay waits nothing.
  static int DelayMs(float seconds);
};

} // namespace game
