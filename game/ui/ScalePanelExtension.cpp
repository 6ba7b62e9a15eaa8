/*
 * Tweens the object's local scale towards appearScale or disappearScale and leaves the delay and
 * sequencing to the base's Play.
 */
#include "game/ui/ScalePanelExtension.h"

#include "engine/tween/Tweens.h"

namespace game {

ENG_REFLECT(ScalePanelExtension, BasePanelExtension) {
  f("appearScale", &ScalePanelExtension::appearScale)("disappearScale", &ScalePanelExtension::disappearScale);
}

void ScalePanelExtension::OnInitialize() { transform().localScale = isVisibleAtStart ? appearScale : disappearScale; }

void ScalePanelExtension::Appear(Seconds delay, Seconds duration) {
  auto scale = eng::Tweens::Scale(transform(), appearScale, DurationFor(true, duration)).SetEase(appearEase);
  Play(true, DelayFor(true, delay), scale);
}

void ScalePanelExtension::Disappear(Seconds delay, Seconds duration) {
  // The tween itself stays linear because disappearEase goes on what Play returns; a curve here as
  // well would bend the motion twice.
  auto scale = eng::Tweens::Scale(transform(), disappearScale, DurationFor(false, duration)).SetEase(eng::Ease::Linear);
  Play(false, DelayFor(false, delay), scale).SetEase(disappearEase);
}

} // namespace game
