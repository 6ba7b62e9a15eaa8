/*
 * Carries out the commands of an action event. The service's OnResultFunction starts a routine
 * that binds and invokes each result function, waits for the resulting tasks together and then
 * reports the step to the event. The commands of one event share a CommandRun, through which a
 * failure in one of them keeps the step from being reported.
 */
#include "game/story/ResultActionCall.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultActionEvent.h"
#include "game/stream/LSService.h"

namespace game {

ENG_REFLECT(ResultActionCall, eng::Component) {}

// ---- CommandContext ----------------------------------------------------------

LiveStreamData* CommandContext::Data() const { return runner->Data(); }
LSService* CommandContext::Stream() const { return runner->Stream(); }

void CommandContext::Fail(std::string_view message) const {
  // The flag is shared by the event's commands; CRRun reads it after the wait, so a failure does
  // not cut the others short.
  run->failed = true;
  eng::Log::Error(fmt::format("Story '{}' event '{}': command '{}' failed: {}", storyId, eventId, command, message));
}

int CommandContext::DelayMs(float seconds) {
  // In float, as the authored value is: widened first, 0.01 s would be 9.99999977 ms.
  const float ms = std::trunc(seconds * 1000.0f);
  if (!(ms > 0)) return 0; // negative, zero or not a number
  // The bound is 2^31, the first float past the int range; the test must precede the cast, which
  // is undefined for values that do not fit. 1.2345 s gives 1234 ms.
  return ms >= 2147483648.0f ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

// ---- Runner ------------------------------------------------------------------

void ResultActionCall::OnCreate() { lsService = Pelno::GetService<LSService>(); }

// Subscribed while enabled, so a runner switched off and on again serves again.
void ResultActionCall::OnEnable() {
  if (auto* events = Pelno::GetService<LSEventService>()) {
    subscription_ = events->OnResultFunction.Subscribe(
        [this](std::shared_ptr<ResultActionEvent> e) { HandleOnResultFunction(std::move(e)); });
    dropped_ = events->OnRunDropped.Subscribe([this] { StopAllRoutines(); }); // a dropped run's commands stop
  }
}

void ResultActionCall::OnDisable() {
  subscription_.Disconnect();
  dropped_.Disconnect();
}

LiveStreamData* ResultActionCall::Data() {
  if (!_data && lsService) _data = &lsService->GetLiveStreamData();
  // The service is tested on each call, so the cached pointer is not handed out once lsService is
  // empty.
  return lsService ? _data : nullptr;
}

void ResultActionCall::HandleOnResultFunction(std::shared_ptr<ResultActionEvent> lsEvent) {
  // Set before the routine starts, so the event's commands find its own comments; the next event
  // applied replaces them.
  specificComments = lsEvent->SpecificComments();
  StartRoutine(CRRun(std::move(lsEvent)));
}

eng::Routine ResultActionCall::CRRun(std::shared_ptr<ResultActionEvent> lsEvent) {
  auto run = std::make_shared<CommandRun>();
  std::vector<eng::Task> tasks;
  for (const auto& function : lsEvent->ResultFunctions()) {
    // A call that could not be bound or started gives no task; its failure is already recorded in
    // `run`.
    if (auto task = CallFunction(*lsEvent, function, run)) tasks.push_back(*task);
  }
  co_await eng::WhenAll(std::move(tasks));
  if (run->failed) co_return; // the error is logged; the story waits here
  lsEvent->StepCompleted(std::nullopt);
}

std::optional<eng::Task> ResultActionCall::CallFunction(const ResultActionEvent& lsEvent,
                                                        const ResultFunction& function,
                                                        const std::shared_ptr<CommandRun>& run) {
  CommandContext ctx{this, lsEvent.storyId, lsEvent.eventId, function.functionToCall, run};
  BoundCall call = function.Bind();
  if (!call.ok()) {
    ctx.Fail(fmt::format("{}", fmt::join(call.errors, "; ")));
    return std::nullopt;
  }
  // Covers only exceptions that leave invoke itself, not ones raised later while the returned task
  // runs.
  try {
    return call.command->invoke(std::move(ctx), std::move(call.args));
  } catch (const std::exception& e) {
    // `ctx` was moved into invoke, so a new context is built to report the failure.
    CommandContext{this, lsEvent.storyId, lsEvent.eventId, function.functionToCall, run}.Fail(e.what());
    return std::nullopt;
  }
}

} // namespace game
