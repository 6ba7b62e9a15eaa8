/*
 * Keeps the entered text and mirrors it into the text and placeholder components. Typing and
 * backspace build a new string and pass it to SetText, which applies the limit, refreshes the
 * display and raises the change event. Focus itself is held by EventSystem.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace eng {

ENG_REFLECT(InputField, Component) {
  f("text", &InputField::text_);
  f("interactable", &InputField::interactable);
  f("characterLimit", &InputField::characterLimit);
  f("textComponent", &InputField::textComponent);
  f("placeholder", &InputField::placeholder);
}

void InputField::SetText(std::string text) {
  if (characterLimit > 0) {
    // The limit counts code points, so cutting the decoded text never splits a UTF-8 sequence.
    std::u32string cps = DecodeUtf8(text);
    if (cps.size() > std::size_t(characterLimit)) {
      cps.resize(std::size_t(characterLimit));
      text.clear();
      for (char32_t c : cps) AppendUtf8(text, c);
    }
  }
  // Compared after the cut: typing "d" into "abc" with a limit of 3 gives "abc" again and raises
  // nothing.
  if (text == text_) return;
  text_ = std::move(text);
  Refresh();
  OnValueChanged.Raise(text_);
}

bool InputField::isFocused() const {
  EventSystem* events = EventSystem::Find();
  return events && events->focusedField() == this;
}

void InputField::ActivateInputField() {
  if (interactable && isActiveAndEnabled() && CanvasGroup::Of(object()).interactable)
    Engine::Current().Module<EventSystem>().Focus(this);
}

void InputField::DeactivateInputField() {
  // The check keeps a field that is being disabled from taking the focus away from another one.
  if (isFocused()) EventSystem::Find()->Focus(nullptr);
}

void InputField::Type(std::string_view utf8) { SetText(text_ + std::string(utf8)); }

void InputField::Backspace() {
  // Removes one code point, so a separate combining mark goes before its base letter.
  std::u32string cps = DecodeUtf8(text_);
  if (cps.empty()) return;
  cps.pop_back();
  std::string text;
  for (char32_t c : cps) AppendUtf8(text, c);
  SetText(std::move(text));
}

void InputField::EndEdit() { OnEndEdit.Raise(text_); }

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  if (Text* p = placeholder.Get()) p->object().SetActive(text_.empty());
}

void InputField::OnEnable() { Refresh(); }
void InputField::OnDisable() { DeactivateInputField(); }

} // namespace eng
