/*
 * Flies one pooled emoji. Init sets the picture and start pose, PlayTween runs the flight and ends
 * by despawning the view, and HandleDespawned clears up for the next use.
 */
#include "game/stream/EmojiHandler.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENG_REFLECT(EmojiHandler, BasePool) { f("content", &EmojiHandler::content); }

void EmojiHandler::Init(const std::string& sprite) {
  if (content) content->SetSprite(sprite);
  transform().localScale = glm::vec3(0);
  transform().localPosition = glm::vec3(0);
}

void EmojiHandler::PlayTween(int xDirection) {
  eng::Transform& t = transform();
  // A draw of 35 with direction -1 gives a drift of -35.
  const float drift = float(eng::Random::Range(20, 100) * xDirection);
  eng::Ref<EmojiHandler> self(this);
  // The rise is measured from the current y, so Init must come first.
  auto flight =
      eng::Tweens::NewSequence()
          .Insert(0, eng::Tweens::Scale(t, 1, 0.3f).SetEase(eng::Ease::OutBack))
          .Insert(0, eng::Tweens::LocalMoveY(t, t.localPosition.y + kRise, 1.8f).SetEase(eng::Ease::InOutSine))
          .Insert(0, eng::Tweens::BlendableLocalMoveBy(t, glm::vec3(drift, 0, 0), 1));
  if (content) flight.Insert(0.3f, eng::Tweens::Fade(*content, 0, 1.5f));
  flight.SetId(*this).SetTarget(eng::Ref<eng::Object>(this)).OnComplete([self] {
    if (self) self->Despawn();
  });
}

void EmojiHandler::HandleDespawned() {
  // Killed before the alpha is restored, or a running fade would overwrite it.
  eng::Tweens::Kill(eng::TweenId(*this));
  if (content) content->SetAlpha(1);
}

} // namespace game
