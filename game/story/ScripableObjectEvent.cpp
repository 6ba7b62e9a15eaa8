#include "game/story/ScripableObjectEvent.h"

namespace game {

ENG_REFLECT(ScripableObjectEvent, eng::DataAsset) {}

void ScripableObjectEvent::ForEachNextAction(const std::function<void(const NextActionDetail&)>& fn) const {
  const_cast<ScripableObjectEvent*>(this)->VisitNextActions([&](NextActionDetail& n) { fn(n); });
}

void ScripableObjectEvent::SubscribeComplete(CompleteHandler handler) {
  if (delivered_) return; // completed and cleared: nothing will ever call it
  onComplete_.push_back({std::move(handler), std::nullopt});
}

void ScripableObjectEvent::HandOverCompletionTo(ScripableObjectEvent& next, Outcome fallback) {
  for (Waiting& w : onComplete_) {
    // A later fallback wins: the earlier one only ever saw outcomes that
    // already had a value.
    if (fallback) w.fallback = fallback;
    next.onComplete_.push_back(std::move(w));
  }
  onComplete_.clear();
  completed_ = delivered_ = true;
}

void ScripableObjectEvent::Complete(Outcome outcome) {
  if (completed_) return;
  completed_ = true;
  outcome_ = outcome;
  if (raised_) Deliver();
}

void ScripableObjectEvent::MarkRaised() {
  raised_ = true;
  if (completed_ && !delivered_) Deliver();
}

void ScripableObjectEvent::Deliver() {
  delivered_ = true;
  auto handlers = std::move(onComplete_);
  onComplete_.clear();
  auto keepAlive = weak_from_this().lock(); // a handler may drop the last owner
  for (auto& w : handlers) w.handler(*this, outcome_ ? outcome_ : w.fallback);
}

std::shared_ptr<ScripableObjectEvent> ScripableObjectEvent::MakeCopy() const {
  auto copy = CloneAs<ScripableObjectEvent>();
  if (copy) copy->eventId = eventId;
  return copy;
}

} // namespace game
