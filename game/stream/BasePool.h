#pragma once
// A view that lives in the object pool (emojis, halos). Every spawn calls
// OnSpawn, every return OnDespawn: OnDespawnEvent is invoked once (when
// set) and cleared, then the view resets itself for its next use.
//
// The engine's pool calls its own hooks (IPoolable::OnSpawned/OnDespawned);
// they are sealed here and hand over to OnSpawn/OnDespawn, so a view's reset
// goes in HandleSpawned/HandleDespawned.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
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

  // A view of type T from the pool under `parent`, or null (with a warning
  // naming `owner`) when the template is missing or is not a T.
  template <class T>
  static T* SpawnView(const eng::TemplateRef& view, eng::SceneObject& parent, std::string_view owner);

protected:
  virtual void HandleDespawned() = 0;
  virtual void HandleSpawned() = 0;
};

template <class T>
T* BasePool::SpawnView(const eng::TemplateRef& view, eng::SceneObject& parent, std::string_view owner) {
  eng::SceneObject* object = view ? eng::ObjectPool::Get().Spawn(*view, &parent) : nullptr;
  T* spawned = object ? object->GetComponent<T>() : nullptr;
  if (!spawned) {
    eng::Log::Warning(std::string(owner) + ": no view template with a " + T::kTypeName);
    if (object) eng::ObjectPool::Get().Despawn(object);
  }
  return spawned;
}

} // namespace game
