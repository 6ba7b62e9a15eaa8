/*
 * Fills in one action's widgets, turns taps into OnActionFire and runs the pop-in. The widget
 * setters skip references that were not authored. The tap subscription lives in clickConnection_,
 * so dropping that connection is what silences the button.
 */
#include "game/dialogs/ActionPopupButton.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ExtensionHelpers.h"

namespace game {

ENG_REFLECT(ActionPopupButton, eng::Component) {
  f("index", &ActionPopupButton::index)("emoji", &ActionPopupButton::emoji)("title", &ActionPopupButton::title)(
      "moneyAmount", &ActionPopupButton::moneyAmount)("lockImage", &ActionPopupButton::lockImage);
}

eng::Button* ActionPopupButton::PlatformButton() {
  // Looked up on first use and kept; while none is found, the next call searches again.
  if (!_button) _button = GetComponent<eng::Button>();
  return _button.Get();
}

void ActionPopupButton::EnableButton() {
  eng::Button* button = PlatformButton();
  if (!button) return;
  clickConnection_ = button->OnClick.Subscribe([this] { OnActionFire.Raise(); });
}

void ActionPopupButton::DisableButton() { clickConnection_.Disconnect(); }

void ActionPopupButton::SetEmoji(std::string sprite) {
  if (emoji) emoji->SetSprite(std::move(sprite));
}

void ActionPopupButton::SetTitle(std::string text) {
  if (title) title->SetText(std::move(text));
}

void ActionPopupButton::SetAmount(int value) {
  if (moneyAmount) moneyAmount->SetText(ExtensionHelpers::AbbrivateNum(value));
}

eng::Tween ActionPopupButton::PlayTween(float tweenTime, float delayMultipy) {
  // An older pop-in would keep writing the same scale, so it ends first.
  eng::Tweens::Kill(eng::TweenId(*this));
  // Set at once, so the button stays invisible during its delay too.
  transform().localScale = glm::vec3(0);
  return eng::Tweens::Scale(transform(), 1, tweenTime)
      .SetDelay(tweenTime * delayMultipy * static_cast<float>(index))
      .SetEase(eng::Ease::OutBack)
      .SetUpdate(true)
      .SetId(*this);
}

} // namespace game
