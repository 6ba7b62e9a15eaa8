/*
 * Runs a story as a chain of event copies. Starting a story makes a copy of its first event active
 * and raises it; later events come through Fire or FireInPlaceOf, which queue steps that RunSteps
 * works off within a frame budget. When the active event completes, FinishRun reports the win or
 * loss to the game and the presenter. Callbacks remember the value of run_ they were made under,
 * and DropRun raises it, so late ones from a dropped run do nothing.
 */
#include "game/story/LSEventService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/senders/SenderDataService.h"
#include "game/story/DialogEvent.h"
#include "game/story/HeadlessStoryPresenter.h"
#include "game/story/IStorySource.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultPopupEvent.h"
#include "game/story/StoryData.h"
#include "game/stream/LSService.h"

namespace game {

ENG_REFLECT(LSEventService, eng::Component) {}

void LSEventService::SetActiveEvent(std::shared_ptr<ScripableObjectEvent> value) {
  // Setting the same event again raises nothing, while replacing one event by another raises true
  // once more.
  if (value == _activeEvent) return;
  _activeEvent = std::move(value);
  OnEventAvailabilityChange.Raise(static_cast<bool>(_activeEvent));
}

void LSEventService::StartStory() {
  auto* levels = Pelno::GetService<IStorySource>();
  if (!levels || !levels->CurrentStory()) {
    eng::Log::Error("There is no current story to start!");
    return;
  }
  StartStory(*levels->CurrentStory());
}

void LSEventService::StartStory(const StoryData& story) {
  auto initial = story.InitialEvent();
  if (!initial) {
    eng::Log::Error("Story '" + story.StoryID() + "' has no initial event '" + story.initialEvent + "'");
    return;
  }
  storyId_ = story.StoryID();
  startedAt_.reset();
  warnedAboutLoop_ = warnedAboutStall_ = false;
  lastProgress_ = eng::Time::time();
  lastEventId_ = initial->eventId;
  RaiseOnEvent(OnEvent(*initial));
}

std::shared_ptr<ScripableObjectEvent> LSEventService::OnEvent(const ScripableObjectEvent& event) {
  auto copy = event.MakeCopy();
  if (!copy) return nullptr;
  copy->service = this;
  copy->storyId = CurrentStoryId();
  copy->run = run_;
  // Only an event copied while none is active becomes the active one, and its completion ends the
  // run. If A starts the story and fires B, B finds A active, so B completing does not end the
  // story by itself.
  if (!hasActiveEvent()) {
    SetActiveEvent(copy);
    copy->SubscribeComplete([self = eng::Ref<LSEventService>(this), run = run_](ScripableObjectEvent& e, Outcome o) {
      if (self && self->run_ == run) self->HandleActiveEventComplete(e, o);
    });
  }
  // Commands go to their runner while the copy is being made, so before RaiseOnEvent shows any
  // advert and before OnEventFired.
  if (auto action = std::dynamic_pointer_cast<ResultActionEvent>(copy); action && !action->resultFunctions.empty())
    ApplyResults(action);
  return copy;
}

void LSEventService::RaiseOnEvent(std::shared_ptr<ScripableObjectEvent> copy) {
  if (!copy) return;
  const char* placement = copy->InterstitialPlacement();
  if (placement && !PelnoFramework::IsInterstitialSwitchedOn(placement)) placement = nullptr;
  if (!placement) {
    RaiseOnEventOperations(copy);
    return;
  }
  // The lambda shares ownership of copy, which keeps the event alive through the advert. placement
  // is a bare pointer, so its text must last just as long.
  PelnoFramework::ShowInterstitial(placement, [self = eng::Ref<LSEventService>(this), copy, placement] {
    eng::Log::Info(placement);
    if (self) self->RaiseOnEventOperations(copy);
  });
}

void LSEventService::RaiseOnEventOperations(const std::shared_ptr<ScripableObjectEvent>& copy) {
  if (IsStale(*copy)) return; // its run was dropped while an advert showed
  // open_ holds weak pointers and is tidied only here. Removing copy as well keeps a single entry
  // for it, at the end, if it is raised twice.
  std::erase_if(open_, [&](const std::weak_ptr<ScripableObjectEvent>& w) {
    auto e = w.lock();
    return !e || e->IsCompleted() || e == copy;
  });
  open_.push_back(copy);
  OnEventFired.Raise(*copy);
  copy->MarkRaised();
  copy->HandleEvent();
}

void LSEventService::ApplyResults(std::shared_ptr<ResultActionEvent> lsEvent) {
  if (OnResultFunction.Empty())
    eng::Log::Error("No command runner listens: action event '" + lsEvent->eventId + "' of story '" + lsEvent->storyId +
                    "' cannot run");
  OnResultFunction.Raise(std::move(lsEvent));
}

void LSEventService::Post(std::function<void()> step) {
  // When called from inside a running step this only queues, and the loop in RunSteps picks the
  // step up later. A long chain of events therefore does not deepen the call stack.
  steps_.push_back(std::move(step));
  if (!runningSteps_) RunSteps();
}

void LSEventService::RunSteps() {
  runningSteps_ = true;
  // Clears the flag on every way out, including an exception from a step; left set, it would keep
  // Post and OnUpdate from running steps again.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{runningSteps_};
  while (!steps_.empty()) {
    // The budget belongs to the frame, not to one call, so several calls of RunSteps in the same
    // frame share it.
    if (budgetFrame_ != eng::Time::frameCount()) {
      budgetFrame_ = eng::Time::frameCount();
      stepsThisFrame_ = 0;
    }
    // Steps over the budget stay queued in order, and OnUpdate resumes them in a later frame.
    if (stepsThisFrame_++ >= kStepsPerFrame) { // the rest waits for the next frame
      if (!warnedAboutLoop_)
        eng::Log::Warning("Story '" + CurrentStoryId() + "' event '" + lastEventId_ + "' ran more than " +
                          std::to_string(kStepsPerFrame) + " steps in one frame; it may loop without end");
      warnedAboutLoop_ = true;
      return;
    }
    // Moved out and removed before it runs, because a step may post more steps or drop the run,
    // which clears the queue and would destroy the function while it executes.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    lastProgress_ = eng::Time::time();
    warnedAboutStall_ = false;
    step();
  }
}

void LSEventService::OnUpdate() {
  if (!steps_.empty() && !runningSteps_) RunSteps();
  // The warning comes once per stall: RunSteps resets the flag and the time whenever a step runs.
  if (!hasActiveEvent() || warnedAboutStall_ || eng::Time::time() - lastProgress_ < kStallWarningSeconds) return;
  warnedAboutStall_ = true;
  eng::Log::Warning("Story '" + CurrentStoryId() + "' has made no progress for " +
                    std::to_string(static_cast<int>(kStallWarningSeconds)) + " s of game time; it waits at event '" +
                    lastEventId_ + "'");
}

// The copy of `entry`'s event, or null (logged) when the story was unloaded
// under a running event.
std::shared_ptr<ScripableObjectEvent> LSEventService::CopyToFire(const NextActionDetail& entry) {
  auto target = entry.Scriptable();
  if (!target) {
    eng::Log::Error("Next action '" + entry.scriptable + "' names no loaded event");
    return nullptr;
  }
  lastEventId_ = target->eventId;
  return OnEvent(*target);
}

void LSEventService::Fire(const ScripableObjectEvent& from, const NextActionDetail& entry,
                          std::function<void(Outcome)> then) {
  // A caller left over from a dropped run neither raises OnNextActionFired nor queues anything.
  if (IsStale(from)) return;
  OnNextActionFired.Raise(from, entry);
  Post([self = eng::Ref<LSEventService>(this), run = run_, entry, then = std::move(then)]() mutable {
    if (!self || self->run_ != run) return;
    auto copy = self->CopyToFire(entry);
    if (!copy) {
      // An event that cannot be copied reports no outcome, so whoever waits for then still gets
      // its call.
      then(std::nullopt);
      return;
    }
    // The outcome comes back as a step of its own, never inside the event.
    copy->SubscribeComplete([self, then = std::move(then)](ScripableObjectEvent&, Outcome o) {
      if (self) self->Post([then, o] { then(o); });
    });
    // Raised only after subscribing, because an event that completes inside this call would
    // otherwise finish unheard.
    self->RaiseOnEvent(copy);
  });
}

void LSEventService::FireInPlaceOf(ScripableObjectEvent& caller, const NextActionDetail& entry, Outcome fallback) {
  if (IsStale(caller)) return;
  OnNextActionFired.Raise(caller, entry);
  // Keeps the caller alive until the queued step has either completed it or handed its completion
  // over.
  auto keep = caller.shared_from_this();
  Post([self = eng::Ref<LSEventService>(this), run = run_, keep, entry, fallback] {
    if (!self || self->run_ != run) return;
    auto copy = self->CopyToFire(entry);
    if (!copy) {
      keep->Complete(fallback);
      return;
    }
    // The caller is not completed here; its completion passes to the new copy, and this is
    // arranged before the copy is raised and can finish. Only a missing target completes the
    // caller directly, with fallback.
    keep->HandOverCompletionTo(*copy, fallback);
    self->RaiseOnEvent(copy);
  });
}

IStoryPresenter& LSEventService::Presenter() {
  if (!presenter_) presenter_ = std::make_shared<HeadlessStoryPresenter>();
  return *presenter_;
}

std::shared_ptr<const CharacterDetails> LSEventService::ResolveSender(CharacterType type) const {
  if (type == CharacterType::News || type == CharacterType::None) return nullptr;
  // A custom source replaces the default altogether: when it returns null, the sender data is not
  // asked.
  if (senderSource_) return senderSource_(type);
  // By default the game's sender data says who everyone is.
  auto* senders = Pelno::TryGetService<SenderDataService>();
  return senders ? senders->GetUser(type) : nullptr;
}

std::vector<std::shared_ptr<ScripableObjectEvent>> LSEventService::OpenEvents() const {
  std::vector<std::shared_ptr<ScripableObjectEvent>> open;
  // Filters again, because entries that completed since the last raise are still in open_.
  for (const auto& w : open_)
    if (auto e = w.lock(); e && !e->IsCompleted() && !IsStale(*e)) open.push_back(std::move(e));
  return open;
}

void LSEventService::DropRun() {
  // Comes first, so that callbacks set off by the calls below already see the old run as over.
  ++run_;
  open_.clear();
  steps_.clear();      // each carries its run, but none of them matters any more
  handedOver_ = false; // a dropped run hands nothing over: a developer's end ends it
  startedAt_.reset();
  SetActiveEvent(nullptr);
  Presenter().CloseStoryPopups();
  OnRunDropped.Raise();
}

void LSEventService::EndStory(bool won) {
  DropRun();
  // Called directly with the given result: DropRun has reset startedAt_, so no earlier outcomes
  // are mixed in.
  FinishRun(won);
}

bool LSEventService::StartStoryAt(const StoryData& story, const std::string& eventId) {
  auto event = eventId.empty() ? story.InitialEvent() : story.events.Find(eventId);
  // A missing event returns before DropRun, which leaves a running story untouched.
  if (!event) {
    eng::Log::Error("Story '" + story.StoryID() + "' has no event '" + eventId + "'");
    return false;
  }
  DropRun();
  storyId_ = story.StoryID();
  // Has to follow DropRun, which resets startedAt_. A start at the initial event leaves it empty,
  // and the run then ends with the active event's own outcome.
  if (event != story.InitialEvent()) startedAt_ = OutcomesThrough(story, event->eventId);
  warnedAboutLoop_ = warnedAboutStall_ = false;
  lastProgress_ = eng::Time::time();
  lastEventId_ = event->eventId;
  RaiseOnEvent(OnEvent(*event));
  return true;
}

void LSEventService::HandleActiveEventComplete(ScripableObjectEvent&, Outcome isPositiveInner) {
  FinishRun(startedAt_ ? startedAt_->RunEnding(isPositiveInner) : isPositiveInner);
}

void LSEventService::FinishRun(Outcome isPositiveInner) {
  // Cleared before the game and presenter are told, so a story started from their calls can make
  // its own event active.
  SetActiveEvent(nullptr);
  if (handedOver_) {
    eng::Log::Info("Story '" + CurrentStoryId() + "' goes on in a level");
    return;
  }
  auto* game = Pelno::GetService<GameService>();
  // An outcome without a value is not equal to true, so it counts as a loss just as false does.
  if (isPositiveInner == true) {
    if (game) game->WinGame();
    Presenter().ShowLevelComplete();
  } else {
    // The audience left: the live counter falls to nobody as the stream fails.
    if (auto* stream = Pelno::TryGetService<LSService>()) stream->AudienceLeft();
    if (game) game->FailGame();
    Presenter().ShowLevelFail();
  }
}

std::string LSEventService::CurrentStoryId() const {
  // The started story's id wins over the source's current story, which may differ after
  // StartStoryAt; with neither, the id is empty.
  if (!storyId_.empty()) return storyId_;
  auto* levels = Pelno::TryGetService<IStorySource>();
  return levels && levels->CurrentStory() ? levels->CurrentStory()->StoryID() : std::string();
}

} // namespace game
