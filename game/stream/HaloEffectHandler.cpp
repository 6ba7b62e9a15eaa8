/*
 * Plays one halo as a scale and fade sequence that returns the object to its pool on completion.
 * Despawning resets the look for the next use.
 */
#include "game/stream/HaloEffectHandler.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENG_REFLECT(HaloEffectHandler, BasePool) { f("haloImage", &HaloEffectHandler::haloImage); }

void HaloEffectHandler::Show(glm::vec2 pos) {
  if (!haloImage) {
    Despawn();
    return;
  }
  if (auto* rect = haloImage->rectTransform()) rect->SetAnchoredPosition(pos);
  // The callback tests this reference, since the object may be gone when the sequence ends.
  eng::Ref<HaloEffectHandler> self(this);
  eng::Tweens::NewSequence()
      .Append(eng::Tweens::Scale(transform(), 2, 0.5f))
      .Join(eng::Tweens::Fade(*haloImage, 0, 0.4f))
      .SetId(*this)
      .SetTarget(eng::Ref<eng::Object>(this))
      .OnComplete([self] {
        if (self) self->Despawn();
      });
}

void HaloEffectHandler::HandleDespawned() {
  // Killed first, so the sequence cannot overwrite the values reset below.
  eng::Tweens::Kill(eng::TweenId(*this));
  if (haloImage) haloImage->SetAlpha(1);
  transform().localScale = glm::vec3(0);
}

} // namespace game
