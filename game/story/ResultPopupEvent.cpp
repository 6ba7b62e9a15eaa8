/*
 * Resolves the sender of a raised pop-up, hands the event to the presenter and completes it when
 * the presenter calls back.
 */
#include "game/story/ResultPopupEvent.h"

#include "engine/core/Log.h"
#include "game/story/LSEventService.h"

namespace game {

ENG_REFLECT(ResultPopupEvent, ScripableObjectEvent) {
  f("iconType", &ResultPopupEvent::iconType)("senderType", &ResultPopupEvent::senderType)(
      "headlines", &ResultPopupEvent::headlines)("texts", &ResultPopupEvent::texts);
}

void ResultPopupEvent::HandleEvent() {
  if (texts.empty()) {
    eng::Log::Error("There is no text in ResultPopupEvent");
    Complete(std::nullopt);
    return;
  }
  LSEventService* events = service.Get();
  if (!events) return;
  senderDetails = events->ResolveSender(senderType);
  auto self = std::static_pointer_cast<ResultPopupEvent>(shared_from_this());
  // The callback holds the event weakly, so storing it does not keep the event alive; called after
  // the event is gone, it does nothing.
  events->Presenter().ShowResult(self, [weak = std::weak_ptr<ResultPopupEvent>(self)] {
    if (auto popup = weak.lock()) popup->Complete(std::nullopt);
  });
}

} // namespace game
