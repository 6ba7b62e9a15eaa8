/*
 * Sets the button's interactivity at once, then fades the canvas group towards 1 or 0.
 */
#include "game/stream/FadeButtonHandler.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENG_REFLECT(FadeButtonHandler, eng::Component) {}

void FadeButtonHandler::Fade(bool visible) {
  if (!_canvasGroup) _canvasGroup = GetComponent<eng::CanvasGroup>();
  if (!_button) _button = GetComponent<eng::Button>();
  // Each fade carries this component's id, so killing by id stops the previous one.
  eng::Tweens::Kill(eng::TweenId(*this));
  if (_button) _button->SetInteractable(visible);
  if (_canvasGroup) eng::Tweens::Fade(*_canvasGroup, visible ? 1.0f : 0.0f, kFadeDuration).SetId(*this);
}

} // namespace game
