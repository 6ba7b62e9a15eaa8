/*
 * Mirrors a toggle's state as a sliding switch. OnCreate finds the toggle, OnEnable subscribes to
 * its two events, and OnStart copies its present state without animation. From then on each event
 * leads through SetOn or SetOff to Slide, which builds one sequence for knob, background and
 * labels. The visual parts are optional: a missing one is left out and the others still change.
 */
#include "game/ui/CustomToggleButtonBehaviour.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseToggleButton.h"

namespace game {

ENG_REFLECT(CustomToggleButtonBehaviour, eng::Component) {
  f("ball", &CustomToggleButtonBehaviour::ball)("background", &CustomToggleButtonBehaviour::background)(
      "ballOnPosition", &CustomToggleButtonBehaviour::ballOnPosition)(
      "ballOffPosition", &CustomToggleButtonBehaviour::ballOffPosition)("onText", &CustomToggleButtonBehaviour::onText)(
      "offText", &CustomToggleButtonBehaviour::offText)("onBackgroundColor",
                                                        &CustomToggleButtonBehaviour::onBackgroundColor)(
      "offBackgroundColor", &CustomToggleButtonBehaviour::offBackgroundColor);
}

namespace {
// A missing label gives an empty tween, so Slide can insert both fades without checking the labels
// itself.
eng::Tween FadeText(const eng::Ref<eng::Text>& label, float alpha, float duration) {
  eng::Text* text = label.Get();
  if (!text) return {};
  return eng::Tweens::To(
      eng::Ref<eng::Object>(text), [text] { return text->alpha(); }, [text](float a) { text->SetAlpha(a); }, alpha,
      duration);
}
} // namespace

void CustomToggleButtonBehaviour::OnCreate() { baseToggleButton = GetComponent<BaseToggleButton>(); }

void CustomToggleButtonBehaviour::OnEnable() {
  // Relies on OnCreate having looked up the toggle; without one, no subscription is made.
  if (!baseToggleButton) return;
  onConnection_ = baseToggleButton->OnToggleOnEvent().Subscribe([this] { SetOn(); });
  offConnection_ = baseToggleButton->OnToggleOffEvent().Subscribe([this] { SetOff(); });
}

void CustomToggleButtonBehaviour::OnDisable() {
  // Pairs with OnEnable: dropping both connections keeps a disabled switch from animating, and
  // enabling it again subscribes afresh.
  onConnection_.Disconnect();
  offConnection_.Disconnect();
}

void CustomToggleButtonBehaviour::OnStart() {
  if (baseToggleButton) Initialize(baseToggleButton->ToggleState());
}

void CustomToggleButtonBehaviour::Initialize(bool state) {
  toggleState = state;
  const eng::Ref<eng::SceneObject>& mark = state ? ballOnPosition : ballOffPosition;
  // Copies the mark's local position unchanged, so the knob and its marks must share the same
  // parent space to line up.
  if (ball && mark) ball->transform().localPosition = mark->transform().localPosition;
  if (background) background->color = state ? onBackgroundColor : offBackgroundColor;
  if (onText) onText->SetAlpha(state ? 1.0f : 0.0f);
  if (offText) offText->SetAlpha(state ? 0.0f : 1.0f);
}

void CustomToggleButtonBehaviour::Slide(bool on, float duration, float delay) {
  // Set before anything moves, so ToggleState tells where the knob is heading and not where it is.
  toggleState = on;
  auto sequence = eng::Tweens::NewSequence().SetUpdate(true).SetTarget(eng::Ref<eng::Object>(this));
  // Every part below is inserted at this same offset, so they start together. With the defaults
  // they start at 0.05 s; knob and background finish at 0.25 s, and the labels, taking 0.2 * 0.65
  // = 0.13 s, at 0.18 s.
  sequence.AppendInterval(delay);
  if (eng::Image* image = background.Get()) {
    const eng::Color to = on ? onBackgroundColor : offBackgroundColor;
    sequence.Insert(delay,
                    eng::Tweens::To(
                        eng::Ref<eng::Object>(image), [image] { return image->color; },
                        [image](eng::Color c) { image->color = c; }, to, duration));
  }
  const eng::Ref<eng::SceneObject>& mark = on ? ballOnPosition : ballOffPosition;
  if (ball && mark)
    sequence.Insert(delay,
                    eng::Tweens::LocalMove(ball->transform(), mark->transform().localPosition, duration)
                        .SetEase(eng::Ease::OutCubic));
  sequence.Insert(delay, FadeText(onText, on ? 1.0f : 0.0f, duration * 0.65f));
  sequence.Insert(delay, FadeText(offText, on ? 0.0f : 1.0f, duration * 0.65f));
}

} // namespace game
