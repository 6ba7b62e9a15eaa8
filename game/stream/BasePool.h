#pragma once
// A view that lives in the object pool (emojis, halos). Every spawn calls
// OnSpawn, every return OnDespawn: OnDespawnEvent is invoked once (when
// set) and cleared, then the view resets itself for its next use.
//
// The engine's pool calls its own hooks (IPoolable::OnSpawned/OnDespawned);
// they are sealed here and hand over to OnSpawn/OnDespawn, so a view's reset
// goes in HandleSpawned/HandleDespawned.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/pool/ObjectPool.h"

namespace game {

class BasePool : public eng::Component, public eng::IPoolable {
public:
  ENG_TYPE(BasePool)
  std::function<void()> OnDespawnEvent; ///< one-shot, cleared on return

  void OnSpawn() { HandleSpawned(); }
  void OnDespawn();
  // Returns the view to the pool.
  void Despawn();

  void OnSpawned() final { OnSpawn(); }
  void OnDespawned() final { OnDespawn(); }

protected:
  virtual void HandleDespawned() = 0;
  virtual void HandleSpawned() = 0;
};

} // namespace game
