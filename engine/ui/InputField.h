#pragma once
// A one-line text entry. A tap focuses it (while interactable); typed text
// arrives through the event system (EventSystem::FeedText, fed by the
// platform) and goes to the focused field. Editing ends on submit, on a tap
// elsewhere or when the field is disabled, raising OnEndEdit with the text.
// The shown text is `textComponent`; `placeholder` shows while it is empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Text;

class InputField : public Component, public PointerHandler {
public:
  ENG_TYPE(InputField)

  bool interactable = true;
  int characterLimit = 0;  ///< Most characters (code points) kept; 0 = no limit. [>= 0]
  Ref<Text> textComponent; ///< Shows the text.
  Ref<Text> placeholder;   ///< Shown while the text is empty.

  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) and raises OnValueChanged when it changed.
  void SetText(std::string text);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  // Editing (the event system calls these on the focused field).
  void Type(std::string_view utf8);
  void Backspace();

  std::uint32_t pointerEvents() const override { return kClick; }
  void OnPointerClick(const PointerEvent&) override;
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class EventSystem;
  void Refresh();
  void EndEdit();
  std::string text_; ///< The entered text, UTF-8.
};

} // namespace eng
