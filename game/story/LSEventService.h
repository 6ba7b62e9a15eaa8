#pragma once
// Runs a story's event graph.
//
// StartStory fires the current story's initial event. Every firing works on
// a fresh copy (OnEvent), which the raiser subscribes to and then raises
// (RaiseOnEvent): behind an optional full-screen advert, OnEventFired is
// raised and the copy handles itself. The first copy fired while no event is
// active becomes the active event; when it completes, a positive outcome wins
// the story run and anything else fails it.
//
// A run can hand over to a level (a mini-game) that ends it instead: from
// HandOverRun on, the active event's completion ends nothing, and the
// level wins or fails the run.
//
// Completion never gets lost: a copy hands its outcome to its subscribers
// only after it has been raised, and an action event whose commands finish
// inside OnEvent continues with its next actions when it is raised.
//
// The graph never runs by native recursion: firing a next action and
// handing an outcome back are steps in one queue (Post), run in order by a
// loop, so a chain of any length or an event that fires itself cannot
// exhaust the stack. At most kStepsPerFrame steps run in one frame; the rest
// wait for the next frame, so even an endless instant loop leaves the game
// running (it warns once). A story that has made no progress for
// kStallWarningSeconds of game time logs a warning naming the story and the
// event it waits at.
//
// A run is everything fired since the story started. Dropping it (a
// developer ends, restarts or jumps within the story, or a reload of the
// story file restarts it) makes every copy of it stale: its pop-ups close,
// its commands stop, its queued steps are forgotten, and nothing a stale
// copy does afterwards (an answer, a finished advert, a completion) fires
// another event or ends a run.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/BaseService.h"
#include "game/senders/CharacterDetails.h"
#include "game/senders/CharacterType.h"
#include "game/story/IStoryPresenter.h"
#include "game/story/NextActionDetail.h"
#include "game/story/Outcome.h"
#include "game/story/OutcomeThrough.h"
#include "game/story/ScripableObjectEvent.h"

namespace game {

class ResultActionEvent;
class StoryData;

class LSEventService : public BaseService<LSEventService> {
public:
  ENG_TYPE(LSEventService)
  using SenderSource = std::function<std::shared_ptr<const CharacterDetails>(CharacterType)>;

  eng::Event<ScripableObjectEvent&> OnEventFired;                  ///< just before an event is handled
  eng::Event<std::shared_ptr<ResultActionEvent>> OnResultFunction; ///< run this action event's commands
  eng::Event<bool> OnEventAvailabilityChange;                      ///< whether an event is active now
  eng::Event<const ScripableObjectEvent&, const NextActionDetail&> OnNextActionFired; ///< an entry of this event fires
  eng::Event<> OnRunDropped; ///< the run was dropped: its commands stop

  bool hasActiveEvent() const { return static_cast<bool>(_activeEvent); }
  const std::shared_ptr<ScripableObjectEvent>& activeEvent() const { return _activeEvent; }
  void SetActiveEvent(std::shared_ptr<ScripableObjectEvent> value);

  // The run goes on in a level that will win or fail it.
  void HandOverRun() { handedOver_ = true; }
  bool IsRunHandedOver() const { return handedOver_; }

  // Fires the current story's initial event (the level service's story).
  void StartStory();
  void StartStory(const StoryData& story);

  std::shared_ptr<ScripableObjectEvent> OnEvent(const ScripableObjectEvent& event);
  void RaiseOnEvent(std::shared_ptr<ScripableObjectEvent> copy);
  void ApplyResults(std::shared_ptr<ResultActionEvent> lsEvent);
  static constexpr int kStepsPerFrame = 2000;
  static constexpr double kStallWarningSeconds = 600; ///< game time without a step before the warning

  // Fires a next-action entry of `from`; `then` runs with the copy's outcome.
  // A stale `from` fires nothing.
  void Fire(const ScripableObjectEvent& from, const NextActionDetail& entry, std::function<void(Outcome)> then);
  // Fires a next-action entry that ends `caller` (a tail call): `caller`'s
  // waiting handlers go to the copy, with `fallback` for an outcome of none.
  void FireInPlaceOf(ScripableObjectEvent& caller, const NextActionDetail& entry, Outcome fallback = std::nullopt);
  // Queues a step of the graph; runs the queue unless it is running already.
  void Post(std::function<void()> step);

  bool IsStale(const ScripableObjectEvent& copy) const { return copy.run != run_; }
  // The run's events that were raised and have not ended, outermost first;
  // the last is the step the story waits on.
  std::vector<std::shared_ptr<ScripableObjectEvent>> OpenEvents() const;
  // Drops the running story without ending it (see above).
  void DropRun();
  // Drops the run and ends the story as its initial event ending so would: won or lost.
  void EndStory(bool won);
  // Drops the run and starts `story` at the event `eventId` (its initial
  // event when empty), which becomes the active event; false when the story
  // has no such event. The run ends as the runs of the whole story through
  // that event agree to end (OutcomeThrough.h), else as the event ends.
  bool StartStoryAt(const StoryData& story, const std::string& eventId);

  // Presentation: the pop-up UI, or the headless presenter by default.
  IStoryPresenter& Presenter();
  void SetPresenter(std::shared_ptr<IStoryPresenter> presenter) { presenter_ = std::move(presenter); }

  // Who sends a dialog or result pop-up: the sender source when one is set,
  // else the sender data service; News and None show no sender.
  std::shared_ptr<const CharacterDetails> ResolveSender(CharacterType type) const;
  void SetSenderSource(SenderSource source) { senderSource_ = std::move(source); }

protected:
  void OnUpdate() override;

private:
  void RunSteps();
  std::shared_ptr<ScripableObjectEvent> CopyToFire(const NextActionDetail& entry);
  void RaiseOnEventOperations(const std::shared_ptr<ScripableObjectEvent>& copy);
  void HandleActiveEventComplete(ScripableObjectEvent& eventCompleted, Outcome isPositiveInner);
  void FinishRun(Outcome isPositiveInner); // positive wins, anything else fails
  std::string CurrentStoryId() const;

  std::shared_ptr<ScripableObjectEvent> _activeEvent;
  std::shared_ptr<IStoryPresenter> presenter_;
  SenderSource senderSource_;
  std::string storyId_; // the story StartStory last fired
  bool handedOver_ = false;
  std::optional<OutcomeThrough> startedAt_; // a run started at an event ends as the story agrees
  int run_ = 0;
  std::vector<std::weak_ptr<ScripableObjectEvent>> open_; // raised, not ended, in raising order

  std::deque<std::function<void()>> steps_;
  bool runningSteps_ = false;
  std::int64_t budgetFrame_ = -1; // the frame stepsThisFrame_ counts for
  int stepsThisFrame_ = 0;
  bool warnedAboutLoop_ = false;
  double lastProgress_ = 0; // game time of the last step
  std::string lastEventId_; // the event fired last
  bool warnedAboutStall_ = false;
};

} // namespace game
