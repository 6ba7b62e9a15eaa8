/*
 * Builds one endless tween sequence for the button, with a callback at the end of each round that
 * starts a separate short ring sequence. Both carry the caller's id.
 */
#include "game/stream/ButtonPulse.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace game::button_pulse {

void ResetRing(eng::Image& ring) {
  ring.transform().localScale = glm::vec3(0.7f);
  ring.SetAlpha(0);
}

namespace {
// The ring takes 0.9 s and a button round 1.3 s, so one flash is over before the next begins.
void SpawnRing(eng::Image& ring, const eng::TweenId& id) {
  ResetRing(ring);
  eng::Tweens::NewSequence()
      .Insert(0, eng::Tweens::Fade(ring, 1, 0.4f))
      .Insert(0, eng::Tweens::Scale(ring.transform(), 1.3f, 0.9f))
      .Insert(0.3f, eng::Tweens::Fade(ring, 0, 0.4f))
      .SetTarget(eng::Ref<eng::Object>(&ring))
      .SetId(id);
}
} // namespace

eng::Sequence Play(eng::Transform& button, eng::Image* ring, const eng::TweenId& id) {
  // The callback tests this reference, so a null ring leaves the button pulsing alone.
  eng::Ref<eng::Image> ringRef(ring);
  return eng::Tweens::NewSequence()
      .Append(eng::Tweens::Scale(button, 0.85f, 1).SetEase(eng::Ease::OutCubic))
      .Append(eng::Tweens::Scale(button, 1, 0.3f).SetEase(eng::Ease::InCubic))
      .AppendCallback([ringRef, id] {
        if (ringRef) SpawnRing(*ringRef, id);
      })
      .SetLoops(-1)
      .SetId(id);
}

} // namespace game::button_pulse
