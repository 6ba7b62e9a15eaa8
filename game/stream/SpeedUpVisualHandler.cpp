/*
 * Fades the overlay in and, once that fade completes, loops the arrows. The fades are found by
 * this component's id and the arrow loop through speedUpSeq, so opening and closing handle the two
 * separately.
 */
#include "game/stream/SpeedUpVisualHandler.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENG_REFLECT(SpeedUpVisualHandler, eng::Component) {
  f("speedUpArrow1", &SpeedUpVisualHandler::speedUpArrow1)("speedUpArrow2", &SpeedUpVisualHandler::speedUpArrow2)(
      "speedUpArrow3", &SpeedUpVisualHandler::speedUpArrow3);
}

eng::CanvasGroup* SpeedUpVisualHandler::Group() {
  if (!_canvasGroup) _canvasGroup = GetComponent<eng::CanvasGroup>();
  return _canvasGroup.Get();
}

void SpeedUpVisualHandler::OpenVisual() {
  eng::Tweens::Kill(eng::TweenId(*this));
  eng::CanvasGroup* group = Group();
  if (!group) return;
  eng::Ref<SpeedUpVisualHandler> self(this);
  eng::Tweens::Fade(*group, 1, kFadeDuration).SetId(*this).OnComplete([self] {
    if (self) self->PlaySpeedUpTween();
  });
}

void SpeedUpVisualHandler::PlaySpeedUpTween() {
  speedUpSeq.Kill();
  speedUpSeq = eng::Tweens::NewSequence();
  // All arrows light up in order, then all go out in order: with three arrows a round takes 6 *
  // 0.1 = 0.6 s. An unassigned arrow is skipped and shortens the round.
  for (float alpha : {1.0f, 0.0f})
    for (const auto* arrow : {&speedUpArrow1, &speedUpArrow2, &speedUpArrow3})
      if (*arrow) speedUpSeq.Append(eng::Tweens::Fade(**arrow, alpha, kArrowStep).SetEase(eng::Ease::Linear));
  speedUpSeq.SetEase(eng::Ease::Linear)
      .SetLoops(-1)
      .SetUpdate(true)
      .SetAutoKill(false)
      .SetTarget(eng::Ref<eng::Object>(this));
}

void SpeedUpVisualHandler::CloseVisual() {
  // Stops an opening fade still running, whose completion would start the arrows after the close.
  eng::Tweens::Kill(eng::TweenId(*this));
  // Must come before the kill, which ends the sequence that the rewind works on.
  speedUpSeq.Rewind();
  speedUpSeq.Kill();
  if (eng::CanvasGroup* group = Group()) eng::Tweens::Fade(*group, 0, kFadeDuration).SetId(*this);
}

} // namespace game
