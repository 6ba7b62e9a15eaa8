/*
 * Remembers the card's height at setup, then shrinks the card and tweens it back to that height at
 * each appear.
 */
#include "game/ui/EndOfStoryPopup.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(EndOfStoryPopup, BasePopup) { f("whiteBackground", &EndOfStoryPopup::whiteBackground); }

void EndOfStoryPopup::Initialize() {
  BasePopup::Initialize();
  // Must be read before AppearStarted changes the size, or the start height would become the
  // target.
  if (auto* rect = whiteBackground ? whiteBackground->rectTransform() : nullptr) authoredHeight_ = rect->size().y;
}

void EndOfStoryPopup::AppearStarted() {
  BasePopup::AppearStarted();
  auto* rect = whiteBackground ? whiteBackground->rectTransform() : nullptr;
  if (!rect) return;
  // Set at once, so the card holds this height during the delay; growth ends 0.21 + 0.86 = 1.07 s
  // after this.
  rect->SetSizeAlong(1, kStartHeight);
  eng::Tweens::To(
      eng::Ref<eng::Object>(rect), [rect] { return rect->size().y; }, [rect](float h) { rect->SetSizeAlong(1, h); },
      authoredHeight_, kGrowTime)
      .SetDelay(kGrowDelay)
      .SetUpdate(true);
}

} // namespace game
