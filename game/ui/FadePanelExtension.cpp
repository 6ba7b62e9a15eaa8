/*
 * Builds one opacity tween for either direction and hands it to the base class's Play, which adds
 * the delay and keeps the direction's flag.
 */
#include "game/ui/FadePanelExtension.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

ENG_REFLECT(FadePanelExtension, BasePanelExtension) {
  f("appearFade", &FadePanelExtension::appearFade)("disappearFade", &FadePanelExtension::disappearFade);
}

void FadePanelExtension::OnInitialize() {
  // With the default opacities, a panel not visible at start begins at 0.
  if (auto* group = CanvasGroup()) group->alpha = isVisibleAtStart ? appearFade : disappearFade;
}

void FadePanelExtension::FadeTo(bool appearing, Seconds delay, Seconds duration) {
  eng::Tween fade;
  if (auto* group = CanvasGroup()) {
    // Only the target is fixed; the other end is the group's own alpha, read through the getter.
    fade = eng::Tweens::To(
               eng::Ref<eng::Object>(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
               appearing ? appearFade : disappearFade, DurationFor(appearing, duration))
               .SetEase(EaseFor(appearing));
  }
  Play(appearing, DelayFor(appearing, delay), fade);
}

} // namespace game
