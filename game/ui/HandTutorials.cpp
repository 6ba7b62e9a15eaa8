// The four hand tutorials and their gesture loops.
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/PathAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/EightSlideHandTutorial.h"
#include "game/ui/SlideHandTutorial.h"
#include "game/ui/TapAndHoldHandTutorial.h"
#include "game/ui/TapHandTutorial.h"

namespace game {

ENG_REFLECT(TapHandTutorial, BaseHandTutorial) {}
ENG_REFLECT(SlideHandTutorial, BaseHandTutorial) {
  f("to", &SlideHandTutorial::to)("hasTapAnimation", &SlideHandTutorial::hasTapAnimation);
}
ENG_REFLECT(TapAndHoldHandTutorial, BaseHandTutorial) { f("circleImage", &TapAndHoldHandTutorial::circleImage); }
ENG_REFLECT(EightSlideHandTutorial, BaseHandTutorial) {}

namespace {
// Calls PlayHandAnimation(false) on the tutorial if it still exists.
template <class T> std::function<void()> NextLoop(T* tutorial) {
  // Restarting by a fresh call instead of a tween loop lets every pass read the position, scale
  // and timing anew.
  eng::Ref<T> self(tutorial);
  return [self] {
    if (self) self->PlayHandAnimation(false);
  };
}
} // namespace

// ---- tap ----------------------------------------------------------------------

void TapHandTutorial::SetDefaults() {
  // The base sets its values first, so the ones below win.
  BaseHandTutorial::SetDefaults();
  duration = 0.3f;
  delayBetweenLoops = 0.3f;
}

void TapHandTutorial::PlayHandAnimation(bool isFirst) {
  auto loop = NewLoop();
  if (handContainer) handContainer->transform().localScale = glm::vec3(scale);
  const glm::vec2 next = PickPosition();
  // The first pass has no travel. Later passes use the delay between loops as the time of the move
  // to the next position, so the hand moves during the pause.
  if (!isFirst) loop.Append(MoveTo(next, delayBetweenLoops));
  // Restart fades the hand in and out around each pass; other repeat types keep it visible
  // throughout.
  const bool restart = repeatType == game::RepeatType::Restart;
  if (restart) FadeHand(loop, true);
  else ShowHandAtOnce();
  Press(loop, duration, ease);
  Release(loop, duration, ease);
  if (restart) FadeHand(loop, false);
  loop.OnComplete(NextLoop(this));
}

// ---- slide --------------------------------------------------------------------

void SlideHandTutorial::SetDefaults() {
  BaseHandTutorial::SetDefaults();
  duration = 0.5f;
  to = {200, 0};
  hasTapAnimation = true;
}

void SlideHandTutorial::PlayHandAnimation(bool) {
  auto loop = NewLoop();
  eng::RectTransform* hand = handContainer.Get();
  // The target is given in the space of the tutorial's own position, while the hand moves relative
  // to the tutorial, hence the subtraction further down. With the tutorial at (50, 0) and a target
  // of (200, 0), the hand slides by (150, 0) and the text bubble sits 75 along, halfway. Without a
  // rect the position counts as zero.
  const glm::vec2 here = RectTransform() ? RectTransform()->anchoredPosition() : glm::vec2(0);
  if (hand) {
    hand->transform().localScale = glm::vec3(scale);
    // A finished Restart pass leaves the hand at the far end, so each pass puts it back to the
    // origin before sliding.
    hand->SetAnchoredPosition({0, 0});
  }
  if (auto* bubble = textArea ? textArea->rectTransform() : nullptr)
    bubble->SetAnchoredPosition({textOffset.x + (to.x - here.x) * 0.5f, textOffset.y});
  if (auto* shadow = shadowImage ? shadowImage->rectTransform() : nullptr) shadow->SetAnchoredPosition({-10, -10});
  const bool restart = repeatType == game::RepeatType::Restart;
  if (restart) FadeHand(loop, true);
  else ShowHandAtOnce();
  if (hasTapAnimation) Press(loop, kPressTime, restart ? eng::Ease::OutQuad : ease);
  if (hand)
    loop.Append(eng::Tweens::To(
                    eng::Ref<eng::Object>(hand), [hand] { return hand->anchoredPosition(); },
                    [hand](glm::vec2 p) { hand->SetAnchoredPosition(p); }, to - here, duration)
                    .SetEase(ease));
  // Restart holds the hand at the far end for a moment, fades it out and builds a new pass, so a
  // changed target is picked up.
  if (restart) {
    loop.AppendInterval(0.2f);
    FadeHand(loop, false);
    loop.OnComplete(NextLoop(this));
    return;
  }
  if (hasTapAnimation) Release(loop, kPressTime, ease);
  // Played backwards, the closing release becomes a press and the opening press a release, so the
  // way back looks like a slide of its own. This loop has no end, so NextLoop is not attached and
  // the target stays as read at the start.
  loop.SetLoops(-1, eng::LoopType::Yoyo);
}

// ---- tap and hold -------------------------------------------------------------

void TapAndHoldHandTutorial::SetDefaults() {
  BaseHandTutorial::SetDefaults();
  // This is the length of the hold alone; press and release each add kPressTime.
  duration = 2;
}

void TapAndHoldHandTutorial::PlayHandAnimation(bool isFirst) {
  auto loop = NewLoop();
  for (auto* image : {handImage.Get(), circleImage.Get()})
    if (image) eng::Tweens::KillTarget(&image->object());
  if (handContainer) handContainer->transform().localScale = glm::vec3(scale);
  eng::RectTransform* circle = circleImage ? circleImage->rectTransform() : nullptr;
  // The circle starts every pass from nothing and grows during the hold.
  if (circle) circle->SetSize({0, 0});
  const glm::vec2 next = PickPosition();
  if (!isFirst) loop.Append(MoveTo(next, delayBetweenLoops));
  const bool restart = repeatType == game::RepeatType::Restart;
  if (restart) FadeHand(loop, true);
  else ShowHandAtOnce();

  // One helper serves press and release, told apart by the target scale. With a scale of 1, the
  // press goes to 0.8 and draws the shadow in to (-5, -5); the release goes back to 1 and the
  // shadow to (-10, -10). The shadow move is appended and the scaling joined to it, so they run
  // together.
  auto scaleImages = [&](float to) {
    loop.Append(MoveShadow(to < scale ? glm::vec2(-5, -5) : glm::vec2(-10, -10), kPressTime));
    for (auto* image : {handImage.Get(), shadowImage.Get()})
      if (image) loop.Join(eng::Tweens::Scale(image->transform(), to, kPressTime));
  };
  // The circle must not be null here; both callers test it first.
  auto circleTo = [circle](float side, float seconds) {
    return eng::Tweens::To(
        eng::Ref<eng::Object>(circle), [circle] { return circle->size(); },
        [circle](glm::vec2 s) { circle->SetSize(s); }, glm::vec2(side, side), seconds);
  };
  scaleImages(0.8f * scale); // press
  // The shake about the z axis fills the hold. Without a container a plain interval of the same
  // length takes its place, so the circle growth joined next still starts with the hold and the
  // release comes at the right time.
  if (handContainer)
    loop.Append(eng::Tweens::ShakeRotation(handContainer->transform(), duration, glm::vec3(0, 0, 30), 4, 90, true));
  else loop.AppendInterval(duration);
  if (circle) loop.Join(circleTo(kCircleSize, kCircleGrowTime).SetEase(eng::Ease::OutQuad));
  scaleImages(scale); // release
  if (circle) loop.Join(circleTo(0, kPressTime));
  if (restart) FadeHand(loop, false);
  loop.OnComplete(NextLoop(this));
}

// ---- figure eight -------------------------------------------------------------

void EightSlideHandTutorial::SetDefaults() {
  BaseHandTutorial::SetDefaults();
  duration = 1.5f;
  textOffset = {0, -250};
}

void EightSlideHandTutorial::PlayHandAnimation(bool) {
  // A PathAnimation drives this gesture instead of a tween sequence, so there is no NextLoop, and
  // the repeat type is not read here.
  StopLoop();
  if (handContainer) handContainer->transform().localScale = glm::vec3(scale);
  ShowHandAtOnce();
  if (auto* rect = RectTransform()) rect->SetAnchoredPosition(PickPosition());
  if (!_animator) _animator = object().GetComponentInChildren<eng::PathAnimation>(true);
  // The speed is the inverse of the duration: 1.5 gives about 0.67. The lower bound keeps a zero
  // or negative duration from dividing by zero or playing backwards; the speed tops out at 1000.
  if (_animator) _animator->Play(1 / std::max(duration, 1e-3f));
}

} // namespace game
