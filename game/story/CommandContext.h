#pragma once
// What a running story command can reach: the runner that called it, the
// stream it acts on, and the names of its story, event and command for its
// log lines. A command that fails after it started calls Fail: the error is
// logged and the event's step stays open, as for a call that does not bind.
//
// The runner starts every command from its own routine, so it owns the
// command's task and every task the command makes: when the runner is
// destroyed (the game scene unloads) they stop with it and none of them
// resumes. A command therefore uses `runner` after any await unchecked.
#include <memory>
#include <string>
#include <string_view>

namespace game {

class LiveStreamData;
class LSService;
class ResultActionCall;

struct CommandRun {
  bool failed = false; ///< some command of the event failed
};

struct CommandContext {
  ResultActionCall* runner = nullptr; ///< never null; outlives the command (see above)
  std::string storyId;
  std::string eventId;
  std::string command;
  std::shared_ptr<CommandRun> run = std::make_shared<CommandRun>();

  // Null when the stream service is gone.
  LiveStreamData* Data() const;
  LSService* Stream() const;
  // Logs "Story 'S' event 'E': command 'C' failed: MESSAGE" and keeps the step open.
  void Fail(std::string_view message) const;

  // Story delays are whole milliseconds of scaled time: seconds x 1000 in
  // 32-bit float arithmetic (0.01 s is 10 ms, 0.29 s is 290 ms), truncated
  // toward zero (0.0009 s is 0 ms); a negative delay waits nothing.
  static int DelayMs(float seconds);
};

} // namespace game
