/*
 * Builds a pop-up from a DialogEvent and carries the player's answer back to it. PreparePopup
 * stores the event, fills the header and texts and makes the buttons, whose presses arrive in
 * OnAnswer. DialogPopupLogic::Confirm then either closes the pop-up or frees it for another press,
 * and DisappearCompleted raises the event's onAnswer. The members dialog, sender and isConfirming
 * carry the state between these steps.
 */
#include "game/dialogs/DialogPopupBase.h"

#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "game/dialogs/DialogAnswerButton.h"
#include "game/dialogs/DialogDescriptionHandler.h"
#include "game/dialogs/SenderHeaderHandler.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/DialogEvent.h"

namespace game {

void DialogPopupBase::ButtonSet::Reflect(eng::Fields<ButtonSet>& f) {
  f("buttonSetType", &ButtonSet::buttonSetType)("answerButtonTemplateRegular", &ButtonSet::answerButtonTemplateRegular)(
      "answerButtonTemplateDisabled", &ButtonSet::answerButtonTemplateDisabled)(
      "answerButtonTemplateRewarded", &ButtonSet::answerButtonTemplateRewarded);
}

ENG_REFLECT(DialogPopupBase, BasePopup) {
  f("dialogType", &DialogPopupBase::dialogType)("buttonSets", &DialogPopupBase::buttonSets)(
      "buttonsParent", &DialogPopupBase::buttonsParent)("senderHeader", &DialogPopupBase::senderHeader)(
      "dialogDescription", &DialogPopupBase::dialogDescription);
}

// The pure virtual destructor keeps the class abstract, but derived destructors still call it, so
// it needs a body.
DialogPopupBase::~DialogPopupBase() = default;

const eng::TemplateRef& DialogPopupBase::ButtonSet::TemplateFor(AnswerButtonKind kind) const {
  switch (kind) {
    case AnswerButtonKind::Disabled:
      return answerButtonTemplateDisabled;
    case AnswerButtonKind::Rewarded:
      return answerButtonTemplateRewarded;
    case AnswerButtonKind::Regular:
      break;
  }
  // Regular and any value outside the three kinds end here.
  return answerButtonTemplateRegular;
}

void DialogPopupBase::PreparePopup(std::shared_ptr<DialogEvent> shown) {
  dialog = std::move(shown);
  if (!dialog) return;
  if (dialogDescription) {
    dialogDescription->SetTexts(dialog->headlines, dialog->texts);
    dialogDescription->object().SetActive(true);
  }
  if (senderHeader) {
    senderHeader->SetIcon(dialog->iconType);
    if (dialog->senderDetails) senderHeader->SetSender(dialog->senderDetails);
  }
  CreateAnswerButtons();
}

const DialogPopupBase::ButtonSet* DialogPopupBase::GetButtonSet() const {
  if (buttonSets.empty()) return nullptr;
  // Compared as a number: 1 picks the first set of type Set2, while 7 matches no type and gives
  // the front set.
  const int wanted = PelnoFramework::Settings().dialogPopupButtonSet;
  for (const auto& set : buttonSets)
    if (static_cast<int>(set.buttonSetType) == wanted) return &set;
  return &buttonSets.front();
}

void DialogPopupBase::CreateAnswerButtons() {
  const ButtonSet* set = GetButtonSet();
  if (!set) {
    eng::Log::Error(std::string(TypeName()) + " has no button set: dialog '" + dialog->eventId +
                    "' cannot be answered");
    return;
  }
  for (const AnswerSlot& slot : DialogPopupLogic::BuildSlots(*dialog)) {
    const eng::TemplateRef& original = set->TemplateFor(slot.kind);
    eng::SceneObject* copy = original ? eng::Instantiate(*original, buttonsParent.Get()) : nullptr;
    auto* button = copy ? copy->GetComponent<DialogAnswerButton>() : nullptr;
    // A broken template costs only its own slot; the remaining answers still get their buttons.
    if (!button) {
      eng::Log::Error(std::string(TypeName()) + ": answer button template '" + original.path() +
                      "' is missing or has no DialogAnswerButton");
      continue;
    }
    button->Init(*slot.answer, [this](DialogAnswerButton& pressed) { OnAnswer(pressed); });
  }
}

void DialogPopupBase::OnAnswer(DialogAnswerButton& button) {
  // The first callback below leaves isConfirming set, so presses while the pop-up fades out are
  // ignored too.
  if (isConfirming || !dialog || !button.answer) return;
  isConfirming = true;
  sender = &button;
  // The callbacks test a Ref instead of using the bare pointer, in case the pop-up no longer
  // exists when Confirm calls them.
  eng::Ref<DialogPopupBase> self(this);
  DialogPopupLogic::Confirm(
      dialog->storyId, *dialog, *button.answer,
      [self] {
        if (self) self->Disappear();
      },
      [self] {
        if (self) self->isConfirming = false;
      });
}

void DialogPopupBase::DisappearCompleted() {
  BasePopup::DisappearCompleted();
  if (!dialog) return;
  // Taken out first: the answer may show the dialog again in a new pop-up.
  const std::shared_ptr<DialogEvent> answered = std::move(dialog);
  dialog.reset();
  if (!sender || !sender->answer) {
    eng::Log::Warning("Dialog '" + answered->eventId + "' closed without an answer");
    return;
  }
  // The local pointer keeps the event alive while its listeners run, even if they drop the other
  // owners.
  answered->onAnswer.Raise(*answered, *sender->answer);
}

} // namespace game
