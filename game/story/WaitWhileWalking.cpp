#include "game/story/WaitWhileWalking.h"

#include "game/core/Pelno.h"
#include "game/story/IMainCharacterState.h"

namespace game {

eng::Task WaitWhileWalking(bool enabled) {
  if (!enabled) co_return;
  co_await eng::Delay(330);
  co_await eng::WaitUntil([] {
    const auto* state = Pelno::FindService<IMainCharacterState>();
    return !state || state->IsMainCharacterReadyForAnimation();
  });
}

} // namespace game
