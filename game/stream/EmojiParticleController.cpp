/*
 * Waits from creation until a game is playing, then stops the particle system on the same object,
 * once.
 */
#include "game/stream/EmojiParticleController.h"

#include "game/core/GameService.h"
#include "game/core/Pelno.h"

namespace game {

ENG_REFLECT(EmojiParticleController, eng::Component) {}

void EmojiParticleController::OnCreate() { StartRoutine(CRStopWhenPlaying()); }

eng::Routine EmojiParticleController::CRStopWhenPlaying() {
  // The service may not exist yet, so each check looks it up again.
  co_await eng::WaitUntil([] {
    auto* game = Pelno::FindService<GameService>();
    return game && game->IsGamePlaying();
  });
  if (!_particle) _particle = GetComponent<eng::ParticleSystem>();
  if (_particle) _particle->Stop();
}

} // namespace game
