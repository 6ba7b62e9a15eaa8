/*
 * Adds a preview picture and an opening animation to the base answer button. Init records the full
 * size, flattens the rectangle and tweens it back, calling RefreshUI on each update so the
 * surrounding layout follows.
 */
#include "game/dialogs/DialogAnswerButtonRewardedTypeTwo.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENG_REFLECT(DialogAnswerButtonRewardedTypeTwo, DialogAnswerButton) {
  f("rewardedPreviewImage", &DialogAnswerButtonRewardedTypeTwo::rewardedPreviewImage)(
      "rectTransform", &DialogAnswerButtonRewardedTypeTwo::rectTransform);
}

void DialogAnswerButtonRewardedTypeTwo::Init(const Answer& shownAnswer, ClickHandler onClick) {
  DialogAnswerButton::Init(shownAnswer, std::move(onClick));
  if (!rectTransform) rectTransform = GetComponent<eng::RectTransform>();
  if (rewardedPreviewImage) rewardedPreviewImage->SetSprite(shownAnswer.rewardedPreview);
  eng::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  // Taken before the height is zeroed, since it is the tween's target: a 300 x 120 button starts
  // at 300 x 0.
  initialSize = rect->sizeDelta();
  rect->SetSizeDelta({initialSize.x, 0});
  eng::Tweens::Kill(eng::TweenId(*this));
  // Unscaled, like the pop-up's own transitions: a sped-up game must not
  // hurry the pop-up.
  eng::Tweens::Size(*rect, initialSize, kGrowDuration)
      .SetDelay(kGrowDelay)
      .SetEase(eng::Ease::OutBack)
      .SetUpdate(true)
      .OnUpdate([this] { RefreshUI(); })
      .SetId(*this);
}

// The update callback captures this, so the tween must not outlive the button.
void DialogAnswerButtonRewardedTypeTwo::OnDestroy() { eng::Tweens::Kill(eng::TweenId(*this)); }

} // namespace game
