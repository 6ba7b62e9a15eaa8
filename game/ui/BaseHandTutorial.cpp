/*
 * Runs the life of a pointing-hand tutorial and supplies the steps from which derived classes
 * build their gesture loops. PreAppear places the hand, fades the canvas group in and then calls
 * PlayHandAnimation; DisappearStarted stops the loop, fades out and destroys the object. A derived
 * class gets an empty sequence from NewLoop and fills it with moves, presses, releases and fades.
 * Loops are tagged with the hand container's object, while the panel fades are found by their
 * target, the canvas group, so each can be stopped without the other.
 */
#include "game/ui/BaseHandTutorial.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ExtensionHelpers.h"

namespace game {

ENG_REFLECT(BaseHandTutorial, BasePanel) {
  f("handImage", &BaseHandTutorial::handImage)("shadowImage", &BaseHandTutorial::shadowImage)(
      "handContainer", &BaseHandTutorial::handContainer)("textArea", &BaseHandTutorial::textArea)(
      "textMesh", &BaseHandTutorial::textMesh)("duration", &BaseHandTutorial::duration)(
      "scale", &BaseHandTutorial::scale)("rotation", &BaseHandTutorial::rotation)(
      "delayBetweenLoops", &BaseHandTutorial::delayBetweenLoops)("repeatType", &BaseHandTutorial::repeatType)(
      "text", &BaseHandTutorial::text)("textOffset", &BaseHandTutorial::textOffset)("ease", &BaseHandTutorial::ease)(
      "appearPositions", &BaseHandTutorial::appearPositions);
}

namespace {
eng::Tween AlphaTo(eng::Image* image, float alpha, float seconds) {
  return eng::Tweens::To(
      eng::Ref<eng::Object>(image), [image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, alpha,
      seconds);
}
} // namespace

void BaseHandTutorial::SetDefaults() {
  repeatType = game::RepeatType::PingPong;
  duration = 1;
  scale = 1;
  rotation = 0;
  delayBetweenLoops = 0.5f;
  textOffset = {0, -150};
  ease = eng::Ease::InOutSine;
  text.clear();
  appearPositions = {{0, 0}};
  UpdateImage();
}

// Native size is applied first, because the pivot division below needs the hand's size to be that
// of its sprite. The size test also keeps the division away from zero.
void BaseHandTutorial::UpdateImage() {
  if (!handImage || !shadowImage) return;
  handImage->SetNativeSize();
  shadowImage->SetNativeSize();
  auto* hand = handImage->rectTransform();
  auto* shadow = shadowImage->rectTransform();
  eng::UiSystem* ui = eng::UiSystem::Find();
  if (!hand || !shadow || !ui || hand->size().x <= 0 || hand->size().y <= 0) return;
  // The fingertip is the sprite's pivot (its SpriteInfo), so scaling and
  // turning the hand keep the fingertip on the spot it points at.
  const auto pivot = ui->SpritePivot(handImage->sprite);
  if (!pivot) return;
  // The sprite pivot is divided by the size to give a fraction: (30, 90) on a 120 by 100 hand
  // becomes (0.25, 0.9). The shadow takes the same fraction, so both turn about matching points.
  hand->SetPivot(*pivot / hand->size());
  shadow->SetPivot(*pivot / hand->size());
}

glm::vec2 BaseHandTutorial::PickPosition() const { return ExtensionHelpers::GetRandom(appearPositions); }

void BaseHandTutorial::PreAppear() {
  BasePanel::PreAppear();
  if (handContainer) handContainer->transform().localScale = glm::vec3(scale);
  for (auto* image : {handImage.Get(), shadowImage.Get()})
    if (image) image->transform().SetLocalEulerAngles({0, 0, rotation});
  if (auto* rect = RectTransform()) rect->SetAnchoredPosition(PickPosition());
  if (eng::CanvasGroup* group = CanvasGroup()) {
    // Stops a fade already running on the group, so that two tweens do not write its alpha at
    // once. The new fade starts from the alpha it finds.
    eng::Tweens::KillTarget(group);
    eng::Ref<BaseHandTutorial> self(this);
    eng::Tweens::To(
        eng::Ref<eng::Object>(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
        kFadeTime)
        .SetUpdate(true)
        .OnComplete([self] {
          if (self) self->PlayHandAnimation(true);
        });
  } else {
    // With no canvas group there is no fade to wait for, so the gesture starts at once.
    PlayHandAnimation(true);
  }
  ShowCaption();
}

// A caption made only of spaces, tabs or line breaks counts as blank and hides the bubble.
// Otherwise the text is set first and the bubble is fitted to it one step later.
void BaseHandTutorial::ShowCaption() {
  if (!textArea) return;
  const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
  textArea->object().SetActive(!blank);
  if (blank) return;
  if (textMesh) textMesh->SetText(text);
  if (auto* bubble = textArea->rectTransform()) bubble->SetAnchoredPosition(textOffset);
  // The caption is measured after the next layout pass.
  eng::Ref<eng::Image> area = textArea;
  eng::Ref<eng::Text> label = textMesh;
  eng::Tweens::DelayedCall(
      0,
      [area, label] {
        // The bubble is 1.35 times the text in both directions: a 200 by 40 label gives 270 by 54.
        // Either object may be gone by now, hence the tests.
        if (area && label && area->rectTransform()) area->rectTransform()->SetSize(label->MeasuredSize() * 1.35f);
      },
      true);
}

void BaseHandTutorial::DisappearStarted() {
  BasePanel::DisappearStarted();
  StopLoop();
  eng::CanvasGroup* group = CanvasGroup();
  eng::Ref<BaseHandTutorial> self(this);
  // Shared by both ways out: called directly when there is no canvas group, or when the fade
  // completes. The reference covers a tutorial destroyed before the fade ends.
  auto finish = [self] {
    if (!self) return;
    self->SetDefaults();
    eng::Destroy(&self->object());
  };
  if (!group) return finish();
  eng::Tweens::KillTarget(group);
  eng::Tweens::To(
      eng::Ref<eng::Object>(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
      kFadeTime)
      .SetUpdate(true)
      .OnComplete(finish);
}

void BaseHandTutorial::StopLoop() {
  if (handContainer) eng::Tweens::Kill(eng::TweenId(&handContainer->object()));
}

eng::Sequence BaseHandTutorial::NewLoop() {
  // The old loop must go before the new one gets the same id, since stopping by id afterwards
  // would hit the new loop too.
  StopLoop();
  auto loop = eng::Tweens::NewSequence().SetUpdate(true).SetTarget(eng::Ref<eng::Object>(this));
  if (handContainer) loop.SetId(eng::TweenId(&handContainer->object()));
  return loop;
}

// Moves the whole tutorial, hand and caption together, from wherever it is when the tween reads
// its start. Gives an empty tween when the panel has no rectangle.
eng::Tween BaseHandTutorial::MoveTo(glm::vec2 anchored, float seconds) {
  eng::RectTransform* rect = RectTransform();
  if (!rect) return {};
  return eng::Tweens::To(
      eng::Ref<eng::Object>(rect), [rect] { return rect->anchoredPosition(); },
      [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, anchored, seconds);
}

eng::Tween BaseHandTutorial::MoveShadow(glm::vec2 to, float seconds) {
  eng::RectTransform* shadow = shadowImage ? shadowImage->rectTransform() : nullptr;
  if (!shadow) return {};
  return eng::Tweens::To(
      eng::Ref<eng::Object>(shadow), [shadow] { return shadow->anchoredPosition(); },
      [shadow](glm::vec2 p) { shadow->SetAnchoredPosition(p); }, to, seconds);
}

// The shadow step is joined to the scaling, so both start together even when their lengths differ.
// The target is derived from the scale setting, not the current size: a scale of 1.5 presses to
// 1.2, and Release goes back to exactly 1.5.
void BaseHandTutorial::Press(eng::Sequence& loop, float scaleSeconds, eng::Ease scaleEase) {
  if (handContainer)
    loop.Append(eng::Tweens::Scale(handContainer->transform(), 0.8f * scale, scaleSeconds).SetEase(scaleEase));
  loop.Join(MoveShadow({-5, -5}, kPressTime));
}

void BaseHandTutorial::Release(eng::Sequence& loop, float scaleSeconds, eng::Ease scaleEase) {
  if (handContainer)
    loop.Append(eng::Tweens::Scale(handContainer->transform(), scale, scaleSeconds).SetEase(scaleEase));
  loop.Join(MoveShadow({-10, -10}, kPressTime));
}

void BaseHandTutorial::FadeHand(eng::Sequence& loop, bool in) {
  if (handImage) loop.Append(AlphaTo(handImage.Get(), in ? 1.0f : 0.0f, kFadeTime));
  if (shadowImage) loop.Join(AlphaTo(shadowImage.Get(), in ? 0.25f : 0.0f, kFadeTime));
}

// Sets the same end values as a fade-in through FadeHand, but without taking time in the loop.
void BaseHandTutorial::ShowHandAtOnce() {
  if (handImage) handImage->SetAlpha(1);
  if (shadowImage) shadowImage->SetAlpha(0.25f);
}

} // namespace game
