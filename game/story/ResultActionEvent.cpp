/*
 * Moves an action event through its stages. The end of the commands and the end of each next
 * action but the last both arrive at StepCompleted, which fires the next entry; the last entry
 * takes over the event's ending.
 */
#include "game/story/ResultActionEvent.h"

#include "game/story/LSEventService.h"

namespace game {

ENG_REFLECT(ResultActionEvent, ScripableObjectEvent) {
  f("resultFunctions", &ResultActionEvent::resultFunctions)("nextActions", &ResultActionEvent::nextActions)(
      "specificComments", &ResultActionEvent::specificComments);
}

void ResultActionEvent::VisitNextActions(const std::function<void(NextActionDetail&)>& fn) {
  for (auto& next : nextActions) fn(next);
}

void ResultActionEvent::HandleEvent() {
  handled_ = true;
  if (stepWaiting_ || resultFunctions.empty()) {
    stepWaiting_ = false;
    StepCompleted(std::nullopt);
  }
}

void ResultActionEvent::StepCompleted(Outcome isPositive) {
  if (!handled_) { // the commands finished inside OnEvent: wait for the raise
    stepWaiting_ = true;
    return;
  }
  if (currentOrder < static_cast<int>(nextActions.size())) {
    // The position advances before firing. With two entries, the first call fires entry 0 and
    // leaves 1; the second leaves 2, the list's size, and fires entry 1 in place of this event.
    const NextActionDetail& entry = nextActions[static_cast<std::size_t>(currentOrder++)];
    LSEventService* events = service.Get();
    if (!events) return;
    if (currentOrder == static_cast<int>(nextActions.size())) {
      events->FireInPlaceOf(*this, entry); // this event ends as its last next action ends
      return;
    }
    // The handler holds a shared pointer, so this copy lives until the next action has ended.
    auto self = std::static_pointer_cast<ResultActionEvent>(shared_from_this());
    events->Fire(*this, entry, [self](Outcome x) { self->StepCompleted(x); });
    return;
  }
  Complete(isPositive);
}

void ResultActionEvent::OnSubEventComplete(ScripableObjectEvent&, Outcome isPositive) { StepCompleted(isPositive); }

} // namespace game
