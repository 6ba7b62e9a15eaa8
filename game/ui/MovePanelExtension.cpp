/*
 * Tweens a rectangle's anchored position towards the shown or hidden point. Appear and Disappear
 * both call MoveTo, which takes its target from the pair chosen by useDefaultMoveSettings, gets
 * timing and ease from the base class helpers, and hands the tween to Play.
 */
#include "game/ui/MovePanelExtension.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(MovePanelExtension, BasePanelExtension) {
  f("useDefaultMoveSettings", &MovePanelExtension::useDefaultMoveSettings)("appearTranform",
                                                                           &MovePanelExtension::appearTranform)(
      "disappearTransform", &MovePanelExtension::disappearTransform)("defaultAppearTransfom",
                                                                     &MovePanelExtension::defaultAppearTransfom)(
      "defaultDisappearTransfom", &MovePanelExtension::defaultDisappearTransfom);
}

// The defaults are assigned here, replacing whatever these fields held before. The rectangle is
// then put straight at its starting point without a tween.
void MovePanelExtension::OnInitialize() {
  defaultAppearDelay = 0.05f;
  defaultDisappearDelay = 0;
  defaultAppearDuration = 0.3f;
  defaultDisappearDuration = 0.2f;
  defaultAppearEase = eng::Ease::OutQuint;
  defaultDisappearEase = eng::Ease::InSine;
  defaultIsVisibleAtStart = false;
  if (auto* rect = RectTransform())
    rect->SetAnchoredPosition(isVisibleAtStart ? AppearPosition() : DisappearPosition());
}

// Without a rectangle, Play still runs, with an empty tween. If the position fields keep their
// initial values, both ends are (0, 36.5) and nothing visibly moves.
void MovePanelExtension::MoveTo(bool appearing, Seconds delay, Seconds duration) {
  eng::Tween move;
  if (auto* rect = RectTransform()) {
    move = eng::Tweens::To(
               eng::Ref<eng::Object>(rect), [rect] { return rect->anchoredPosition(); },
               [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); },
               appearing ? AppearPosition() : DisappearPosition(), DurationFor(appearing, duration))
               .SetEase(EaseFor(appearing));
  }
  Play(appearing, DelayFor(appearing, delay), move);
}

} // namespace game
