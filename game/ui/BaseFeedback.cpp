/*
 * Plays a pooled feedback panel from pop-in to its return to the pool. Spawning and despawning
 * both stop the content's tweens and restore the defaults, so a reused object starts like a new
 * one. AppearStarted turns the current settings into one sequence, whose completion calls
 * Disappear; when the base panel has finished disappearing, PostDisappear hands the object back.
 * The sequence carries the content's object as its id, which is how StopContentTweens finds it.
 */
#include "game/ui/BaseFeedback.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(BaseFeedback, BasePanel) {
  f("content", &BaseFeedback::content)("duration", &BaseFeedback::duration)("scale", &BaseFeedback::scale)(
      "rotationAngle", &BaseFeedback::rotationAngle)("rotationRepeat", &BaseFeedback::rotationRepeat)(
      "appearPosition", &BaseFeedback::appearPosition)("disappearPosition", &BaseFeedback::disappearPosition)(
      "hasFadeOnDisappear", &BaseFeedback::hasFadeOnDisappear);
}

void BaseFeedback::StopContentTweens() {
  if (content) eng::Tweens::Kill(eng::TweenId(&content->object()));
}

void BaseFeedback::OnSpawn() {
  StopContentTweens();
  SetDefaults();
}

void BaseFeedback::OnDespawn() {
  StopContentTweens();
  SetDefaults();
}

// A finished run leaves the content shrunk, or faded and moved, so its look is reset along with
// the settings. Scale zero also keeps the content unseen until the pop.
void BaseFeedback::SetDefaults() {
  if (auto* group = CanvasGroup()) group->alpha = 1;
  if (content) {
    content->transform().localScale = glm::vec3(0);
    content->transform().SetLocalEulerAngles({0, 0, 0});
    content->SetAnchoredPosition({0, 0});
  }
  duration = 0.25f;
  scale = 1;
  rotationAngle = 30;
  rotationRepeat = 5;
  appearPosition = {0, 0};
  disappearPosition = {0, 50};
  hasFadeOnDisappear = true;
}

eng::Tween BaseFeedback::TurnContentTo(float degrees, float seconds) {
  eng::Transform* t = &content->transform();
  return eng::Tweens::To(
             eng::Ref<eng::Object>(&content->object()), [t] { return t->localEulerAngles().z; },
             [t](float z) {
               t->SetLocalEulerAngles({0, 0, z});
             },
             degrees, seconds)
      .SetEase(eng::Ease::InOutSine);
}

void BaseFeedback::AppearStarted() {
  BasePanel::AppearStarted();
  if (!content) return;
  StopContentTweens();
  // The sign is written back into the field because the tilt and the swings both read it: if 30
  // becomes -30, the content tilts to -30 and its first swing goes to 30.
  rotationAngle *= eng::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
  if (auto* rect = RectTransform()) rect->SetAnchoredPosition(appearPosition);
  eng::RectTransform* body = content.Get();
  eng::Ref<BaseFeedback> self(this);
  auto sequence = eng::Tweens::NewSequence().SetId(eng::TweenId(&body->object())).SetUpdate(true);
  sequence.Append(eng::Tweens::Scale(body->transform(), scale, 0.25f).SetEase(eng::Ease::OutBack));
  sequence.Insert(0.1f, TurnContentTo(rotationAngle, duration * 0.5f));
  sequence.Append(TurnContentTo(-rotationAngle, duration).SetLoops(rotationRepeat, eng::LoopType::Yoyo));
  if (hasFadeOnDisappear) {
    sequence.Join(eng::Tweens::To(
                      eng::Ref<eng::Object>(body), [body] { return body->anchoredPosition(); },
                      [body](glm::vec2 p) { body->SetAnchoredPosition(p); }, disappearPosition, 0.5f)
                      .SetEase(eng::Ease::OutSine));
    if (eng::CanvasGroup* group = CanvasGroup())
      sequence.Join(eng::Tweens::To(
                        eng::Ref<eng::Object>(group), [group] { return group->alpha; },
                        [group](float a) { group->alpha = a; }, 0.0f, 0.5f)
                        .SetEase(eng::Ease::Linear));
  } else {
    // An odd number of swings ends on the side opposite the tilt, an even number on the tilt side,
    // so the content is turned to zero from wherever it stopped.
    sequence.Append(TurnContentTo(0, duration * 0.5f));
    sequence.Append(eng::Tweens::Scale(body->transform(), 0.0f, 0.25f).SetEase(eng::Ease::InBack));
  }
  sequence.OnComplete([self] {
    if (self) self->Disappear();
  });
}

void BaseFeedback::PostDisappear() {
  // Returned on the next step: the disappear routine is still running on this object.
  eng::Ref<eng::SceneObject> body(&object());
  eng::Tweens::DelayedCall(
      0,
      [body] {
        // The object may be destroyed during the wait, so the reference is tested before use.
        if (body) eng::ObjectPool::Get().Despawn(body.Get());
      },
      true);
}

} // namespace game
