#pragma once
// The pop-up of a result event: sender header, headline and message, and
// one done button. Done makes it disappear; the event completes once the
// pop-up has fully disappeared, which whoever shows it hears through the
// panel's one-shot OnDisappearCompleted:
//
//   auto* popup = popups.Create<ResultEventPopup>();
//   popup->PreparePopup(resultEvent);
//   popup->OnDisappearCompleted = onClosed; // runs once, after the last fade
//   popup->Appear();
//
// A result without a sender hides the header; its texts still show.
#include <memory>

#include "engine/core/Object.h"
#include "game/ui/BasePopup.h"

namespace eng {
class Button;
}

namespace game {

class DialogDescriptionHandler;
class ResultPopupEvent;
class SenderHeaderHandler;

class ResultEventPopup : public BasePopup {
public:
  ENG_TYPE(ResultEventPopup)

  eng::Ref<SenderHeaderHandler> senderHeader;
  eng::Ref<DialogDescriptionHandler> descriptionHandler;
  eng::Ref<eng::Button> doneButton; ///< Its taps reach OnDoneButton.

  // Run time: the event shown.
  std::shared_ptr<ResultPopupEvent> resultEvent;

  // Fills the pop-up from the event; called before it appears.
  void PreparePopup(std::shared_ptr<ResultPopupEvent> resultPopup);
  void OnDoneButton();

protected:
  void Initialize() override;
};

} // namespace game
