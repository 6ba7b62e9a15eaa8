/*
 * Binds an answer to its button and lets a resizing button refresh the layout around it. Init
 * picks the wording and hooks up the click, which passes this button to the handler. The component
 * lookups are cached on first success.
 */
#include "game/dialogs/DialogAnswerButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ExtensionHelpers.h"
#include "game/dialogs/DialogPopupBase.h"

namespace game {

ENG_REFLECT(DialogAnswerButton, eng::Component) { f("textMesh", &DialogAnswerButton::textMesh); }

// The destructor is pure virtual to keep the class abstract, yet it still needs this body because
// derived destructors call it.
DialogAnswerButton::~DialogAnswerButton() = default;

void DialogAnswerButton::Init(const Answer& shownAnswer, ClickHandler onClick) {
  // A pointer, not a copy: the answer must outlive its use through this button.
  answer = &shownAnswer;
  if (textMesh) textMesh->SetText(ExtensionHelpers::GetRandom(shownAnswer.texts));
  eng::Button* button = PlatformButton();
  if (!button) return;
  Listen(button->OnClick, [this, onClick = std::move(onClick)] {
    if (onClick) onClick(*this);
  });
  // The button's own flag, not the canvas groups': the pop-up is not
  // interactable yet while it appears.
  if (!button->interactable) button->OnClick.Clear();
}

void DialogAnswerButton::RefreshUI() {
  auto* ui = eng::UiSystem::Find();
  if (!ui) return;
  // The inner list is laid out first, so the pop-up is then measured with the list's new size.
  if (auto* fitter = ParentContentSizeFitter())
    if (auto* rect = fitter->GetComponent<eng::RectTransform>()) ui->RebuildLayoutNow(*rect);
  if (auto* popup = RootPopup())
    if (auto* rect = popup->RectTransform()) ui->RebuildLayoutNow(*rect);
}

eng::Button* DialogAnswerButton::PlatformButton() {
  if (!_button) _button = GetComponent<eng::Button>();
  return _button.Get();
}

eng::ContentSizeFitter* DialogAnswerButton::ParentContentSizeFitter() {
  // The search starts at the parent, so a fitter on the button itself is not mistaken for the
  // list's.
  if (!_parentContentSizeFitter)
    if (auto* parent = object().parent())
      _parentContentSizeFitter = parent->GetComponentInParent<eng::ContentSizeFitter>();
  return _parentContentSizeFitter.Get();
}

DialogPopupBase* DialogAnswerButton::RootPopup() {
  if (!_rootPopup) _rootPopup = GetComponentInParent<DialogPopupBase>();
  return _rootPopup.Get();
}

} // namespace game
