/*
 * Shows a result event until its done button is pressed. Nothing here reports to the story; that
 * is left to the callback of whoever shows the pop-up.
 */
#include "game/dialogs/ResultEventPopup.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/dialogs/DialogDescriptionHandler.h"
#include "game/dialogs/SenderHeaderHandler.h"
#include "game/story/ResultPopupEvent.h"

namespace game {

ENG_REFLECT(ResultEventPopup, BasePopup) {
  f("senderHeader", &ResultEventPopup::senderHeader)("descriptionHandler", &ResultEventPopup::descriptionHandler)(
      "doneButton", &ResultEventPopup::doneButton);
}

void ResultEventPopup::Initialize() {
  BasePopup::Initialize();
  if (doneButton) Listen(doneButton->OnClick, [this] { OnDoneButton(); });
}

void ResultEventPopup::PreparePopup(std::shared_ptr<ResultPopupEvent> resultPopup) {
  resultEvent = std::move(resultPopup);
  if (!resultEvent) {
    eng::Log::Error("ResultEventPopup: there is no result event to show.");
    return;
  }
  if (descriptionHandler) descriptionHandler->SetTexts(resultEvent->headlines, resultEvent->texts);
  // The texts are already filled, so a template without a header still shows its message.
  if (!senderHeader) return;
  senderHeader->SetIcon(resultEvent->iconType);
  // SetSender ignores a null sender, which would leave the template's own content showing as if it
  // were one.
  if (resultEvent->senderDetails) senderHeader->SetSender(resultEvent->senderDetails);
  else senderHeader->object().SetActive(false);
}

void ResultEventPopup::OnDoneButton() { Disappear(); }

} // namespace game
