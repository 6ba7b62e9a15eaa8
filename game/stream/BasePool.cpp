/*
 * Handles a view's return to the pool: callback first, then reset.
 */
#include "game/stream/BasePool.h"

namespace game {

ENG_REFLECT(BasePool, eng::Component) {}

void BasePool::OnDespawn() {
  // Emptied before the call, so it cannot fire twice.
  if (auto event = std::exchange(OnDespawnEvent, nullptr)) event();
  HandleDespawned();
}

void BasePool::Despawn() {
  auto& pool = eng::ObjectPool::Get();
  if (pool.IsSpawned(&object())) pool.Despawn(&object());
}

} // namespace game
