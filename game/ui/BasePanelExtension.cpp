/*
 * Base for the animated parts of a panel: it caches the components they need and wraps their
 * tweens in a sequence that keeps the appearing or disappearing flag up to date. The owning panel
 * polls those flags to learn when a transition may complete, so a derived class should start its
 * animations through Play.
 */
#include "game/ui/BasePanelExtension.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/IPanel.h"

namespace game {

ENG_REFLECT(BasePanelExtension, eng::Component) {
  f("useDefaultSettings", &BasePanelExtension::useDefaultSettings)("appearDelay", &BasePanelExtension::appearDelay)(
      "disappearDelay", &BasePanelExtension::disappearDelay)("appearDuration", &BasePanelExtension::appearDuration)(
      "disappearDuration", &BasePanelExtension::disappearDuration)("appearEase", &BasePanelExtension::appearEase)(
      "disappearEase", &BasePanelExtension::disappearEase)("isVisibleAtStart", &BasePanelExtension::isVisibleAtStart)(
      "defaultAppearDelay", &BasePanelExtension::defaultAppearDelay)(
      "defaultDisappearDelay", &BasePanelExtension::defaultDisappearDelay)("defaultAppearDuration",
                                                                           &BasePanelExtension::defaultAppearDuration)(
      "defaultDisappearDuration", &BasePanelExtension::defaultDisappearDuration)(
      "defaultAppearEase", &BasePanelExtension::defaultAppearEase)(
      "defaultDisappearEase", &BasePanelExtension::defaultDisappearEase)("defaultIsVisibleAtStart",
                                                                         &BasePanelExtension::defaultIsVisibleAtStart);
}

void BasePanelExtension::Initialize() {
  // An extension under a nested panel is found by the outer panel as well, so this can be called
  // more than once; only the first call has an effect.
  if (isInitialized) return;
  panel_ = object().GetComponentInParent<IPanel>();
  canvasGroup_ = GetComponent<eng::CanvasGroup>();
  rectTransform_ = GetComponent<eng::RectTransform>();
  // Called after the lookups, so an override can use the panel and the cached components.
  OnInitialize();
  isInitialized = true;
}

// The flag goes up at once and stays up through the delay: a delay of 0.2 s and a tween of 0.3 s
// hold the panel for 0.5 s. It is lowered on kill rather than on completion, so an animation
// stopped halfway does not leave the panel waiting.
eng::Sequence BasePanelExtension::Play(bool appearing, float delay, eng::Tween tween) {
  (appearing ? isAppearing : isDisappearing) = true;
  eng::Ref<BasePanelExtension> self(this);
  return eng::Tweens::NewSequence()
      .AppendInterval(delay)
      .Append(tween)
      .SetUpdate(true)
      .SetTarget(eng::Ref<eng::Object>(this))
      .OnKill([self, appearing] { // also after completing
        if (self) (appearing ? self->isAppearing : self->isDisappearing) = false;
      });
}

} // namespace game
