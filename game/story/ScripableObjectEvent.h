#pragma once
// Base of every story event: a dialog, an action event or a result pop-up.
//
// Authored events are shared, read-only data; the event service fires a fresh
// copy each time (MakeCopy), and the copy holds all run-time state.
//
// Completion is delivered exactly once, and never before the event has been
// raised: an action event whose commands all finish inside OnEvent (before
// its raiser has subscribed) keeps its outcome until the service raises it,
// and hands it over then. So a raiser that subscribes between OnEvent and
// RaiseOnEvent, as every raiser does, always hears the completion.
//
// An event whose own ending is the ending of the last event it fires (an
// action event's last next action, a dialog's last entry) hands its waiting
// handlers to that event instead of waiting itself (HandOverCompletionTo, a
// tail call). So a story that loops back on itself holds one event per
// loop level in memory, not one per pass, however long it runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/senders/CharacterDetails.h"
#include "game/story/NextActionDetail.h"
#include "game/story/Outcome.h"

namespace game {

class LSEventService;

class ScripableObjectEvent : public eng::DataAsset, public std::enable_shared_from_this<ScripableObjectEvent> {
public:
  ENG_TYPE(ScripableObjectEvent)
  using CompleteHandler = std::function<void(ScripableObjectEvent&, Outcome)>;

  // Run time, set on the copy by the event service.
  std::shared_ptr<const CharacterDetails> senderDetails; ///< resolved sender shown in the header
  std::string eventId;                                   ///< key of the event in its story file
  std::string storyId;                                   ///< story the copy runs in
  eng::Ref<LSEventService> service;                      ///< the service that fired the copy
  int run = 0;                                           ///< the story run the copy belongs to

  virtual void HandleEvent() {}
  // The full-screen ad placement shown before this kind of event fires, when
  // the publisher's switch for it is on; null for none.
  virtual const char* InterstitialPlacement() const { return nullptr; }

  // Every next-action entry the event can fire (loader, checker and graph).
  virtual void VisitNextActions(const std::function<void(NextActionDetail&)>&) {}
  void ForEachNextAction(const std::function<void(const NextActionDetail&)>& fn) const;

  // `onComplete`: handlers run once, in subscription order, then are cleared.
  void SubscribeComplete(CompleteHandler handler);
  // Moves every waiting handler to `next` (not yet raised), which completes
  // in this event's place; this event is then finished and never completes
  // itself. With `fallback`, an outcome of none from `next` reaches them as
  // `fallback`.
  void HandOverCompletionTo(ScripableObjectEvent& next, Outcome fallback = std::nullopt);
  void Complete(Outcome outcome);
  // The service calls this when it raises the copy, just before HandleEvent:
  // a completion that came earlier is delivered now, any later one at once.
  void MarkRaised();
  bool IsRaised() const { return raised_; }
  bool IsCompleted() const { return completed_; }

  // A fresh copy for one firing: authored fields and the event id.
  std::shared_ptr<ScripableObjectEvent> MakeCopy() const;

private:
  void Deliver();

  struct Waiting {
    CompleteHandler handler;
    Outcome fallback; // given instead of an outcome of none
  };
  std::vector<Waiting> onComplete_;
  Outcome outcome_;
  bool raised_ = false;
  bool completed_ = false; // Complete was called
  bool delivered_ = false;
};

} // namespace game
