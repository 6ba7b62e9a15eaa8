/*
 * Tweens a rectangle's size between two squares. Appear and Disappear share SizeTo, which picks
 * the side length, takes duration, ease and delay from the base class helpers, and passes the
 * tween to Play.
 */
#include "game/ui/RectSizePanelExtension.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(RectSizePanelExtension, BasePanelExtension) {
  f("appearSize", &RectSizePanelExtension::appearSize)("disappearSize", &RectSizePanelExtension::disappearSize);
}

// Sets the starting size at once: with the initial fields, 512 by 512 if visible at start,
// otherwise 0 by 0.
void RectSizePanelExtension::OnInitialize() {
  const float side = isVisibleAtStart ? appearSize : disappearSize;
  if (auto* rect = RectTransform()) rect->SetSize({side, side});
}

void RectSizePanelExtension::SizeTo(bool appearing, Seconds delay, Seconds duration) {
  eng::Tween size;
  if (auto* rect = RectTransform()) {
    const float side = appearing ? appearSize : disappearSize;
    size = eng::Tweens::To(
               eng::Ref<eng::Object>(rect), [rect] { return rect->size(); }, [rect](glm::vec2 s) { rect->SetSize(s); },
               glm::vec2(side, side), DurationFor(appearing, duration))
               .SetEase(EaseFor(appearing));
  }
  // Play is called even without a rectangle; the tween is then empty.
  Play(appearing, DelayFor(appearing, delay), size);
}

} // namespace game
