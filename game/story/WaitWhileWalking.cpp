#include "game/story/WaitWhileWalking.h"

#include "engine/core/Component.h"
#include "game/core/Pelno.h"
#include "game/story/IMainCharacterState.h"

namespace game {

eng::Task WaitWhileWalking(bool enabled) {
  if (!enabled) co_return;
  co_await eng::Delay(330);
  // Found once: the service lives as long as the room the step waits on.
  auto* state = Pelno::FindService<IMainCharacterState>();
  const eng::Ref<eng::Component> alive = dynamic_cast<eng::Component*>(state);
  eng::WaitUntil ready([state, alive] { return !alive || state->IsMainCharacterReadyForAnimation(); });
  co_await ready;
}

} // namespace game
