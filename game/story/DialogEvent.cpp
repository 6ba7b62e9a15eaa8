/*
 * Shows a dialog through the presenter and carries the player's answer through to an outcome.
 * HandleEvent subscribes to onAnswer, OnAnswered finds the chosen slot, and RunChain fires that
 * answer's next actions one at a time, re-entered by each action's callback. When the entries run
 * out, FinishAnswer completes the dialog or asks it again. Progress is kept in the answer's
 * currentOrder, so the callbacks carry only the slot and the latest outcome.
 */
#include "game/story/DialogEvent.h"

#include "engine/core/Log.h"
#include "game/story/LSEventService.h"

namespace game {

ENG_REFLECT(DialogEvent, ScripableObjectEvent) {
  f("dialogID", &DialogEvent::dialogID)("iconType", &DialogEvent::iconType)("senderType", &DialogEvent::senderType)(
      "dialogType", &DialogEvent::dialogType)("headlines", &DialogEvent::headlines)("texts", &DialogEvent::texts)(
      "sprites", &DialogEvent::sprites)("isRecursive", &DialogEvent::isRecursive)("responses", &DialogEvent::responses);
}

void DialogEvent::VisitNextActions(const std::function<void(NextActionDetail&)>& fn) {
  for (auto& answer : responses)
    for (auto& next : answer.nextActions) fn(next);
}

void DialogEvent::HandleEvent() {
  LSEventService* events = service.Get();
  if (!events) return;
  senderDetails = events->ResolveSender(senderType);
  auto self = std::static_pointer_cast<DialogEvent>(shared_from_this());
  answerConnection_.Disconnect();
  // Weak: the pop-up holds the dialog, the dialog must not hold itself.
  answerConnection_ = onAnswer.Subscribe([weak = std::weak_ptr<DialogEvent>(self)](DialogEvent&, const Answer& a) {
    if (auto dialog = weak.lock()) dialog->OnAnswered(a);
  });
  events->Presenter().ShowDialog(self);
}

void DialogEvent::OnAnswered(const Answer& chosen) {
  // Matched by address, not content, so the pop-up must pass the element of responses itself; a
  // copy is refused.
  std::size_t slot = 0;
  while (slot < responses.size() && &responses[slot] != &chosen) ++slot;
  if (slot == responses.size()) {
    eng::Log::Error("Dialog '" + eventId + "' was answered with an answer it does not have");
    return;
  }
  // Cut before the chain starts, so a second onAnswer cannot start it again.
  answerConnection_.Disconnect();
  RunChain(slot, std::nullopt);
}

void DialogEvent::RunChain(std::size_t slot, Outcome carried) {
  Answer& answer = responses[slot];
  while (answer.currentOrder < static_cast<int>(answer.nextActions.size())) {
    // Advanced before firing, so the callback resumes at the next entry; skipped entries are used
    // up too.
    const NextActionDetail& entry = answer.nextActions[static_cast<std::size_t>(answer.currentOrder++)];
    // While no outcome has come yet, carried equals neither true nor false, so both conditional
    // kinds are skipped; isPositive is not consulted here.
    if (entry.resultStatusType == ResultStatusType::OnPositive && carried != true) continue;
    if (entry.resultStatusType == ResultStatusType::OnNegative && carried != false) continue;
    LSEventService* events = service.Get();
    if (!events) return;
    // currentOrder is already past this entry: with three entries it is 3 at the last one. A
    // recursive dialog takes the path below instead, because a negative end must return to
    // FinishAnswer to be asked again.
    if (!isRecursive && answer.currentOrder == static_cast<int>(answer.nextActions.size())) {
      // The last entry decides: the dialog ends as it ends (or as before).
      events->FireInPlaceOf(*this, entry, carried ? carried : Outcome(answer.isPositive));
      return;
    }
    auto self = std::static_pointer_cast<DialogEvent>(shared_from_this());
    // An action that ends without an outcome keeps the earlier one. Holding self keeps the dialog
    // alive until the callback is released.
    events->Fire(*this, entry, [self, slot, carried](Outcome x) { self->RunChain(slot, x ? x : carried); });
    return;
  }
  FinishAnswer(slot, carried);
}

void DialogEvent::FinishAnswer(std::size_t slot, Outcome carried) {
  const Answer& answer = responses[slot];
  const bool positive = carried ? *carried : answer.isPositive;
  if (!positive && isRecursive) {
    if (service && service->IsStale(*this)) return;
    // Disables every wording that shares the chosen index, not just the one picked.
    for (auto& r : responses)
      if (r.index == answer.index) r.isSelected = true;
    if (LSEventService* events = service.Get()) {
      // Asked again, the chosen slot disabled; a step of its own, as an
      // answer given at once must not nest inside this one.
      events->Post([events = eng::Ref<LSEventService>(events), self = shared_from_this()] {
        if (events) events->RaiseOnEvent(self);
      });
      return;
    }
  }
  Complete(positive);
}

} // namespace game
