#pragma once
// The object pool: copies of a template (or of a live object) are spawned
// under a parent and, when returned, deactivated and kept for the next spawn
// of the same original instead of being destroyed. Comments, emojis, halos,
// flying pieces and feedback pop-ups live here.
//
// Components that implement IPoolable hear OnSpawned after every spawn
// (after activation) and OnDespawned before every return (before deactivation),
// the place to reset state left by the previous use.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng {

class Engine;
class SceneObject;

class IPoolable {
public:
  virtual ~IPoolable() = default;
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
};

class ObjectPool {
public:
  explicit ObjectPool(Engine& engine);
  static ObjectPool& Get(); // the current engine's pool

  SceneObject* Spawn(const TemplateAsset& original, SceneObject* parent);
  SceneObject* Spawn(const SceneObject& original, SceneObject* parent);
  template <class T> T* Spawn(const T& component, SceneObject* parent) {
    SceneObject* o = Spawn(component.object(), parent);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Returns a spawned object; anything else is destroyed (with a warning).
  void Despawn(SceneObject* object);
  void DespawnAll();
  bool IsSpawned(const SceneObject* object) const;
  std::size_t SpawnedCount() const;
  std::size_t PooledCount() const;

  Event<SceneObject&> spawned;
  Event<SceneObject&> despawned;

private:
  struct Entry {
    std::uint64_t key;
    Ref<SceneObject> object;
  };
  SceneObject* Reuse(std::uint64_t key, SceneObject* parent);
  SceneObject* Track(std::uint64_t key, SceneObject* object);
  SceneObject& Holder();

  Engine& engine_;
  Ref<SceneObject> holder_;
  std::unordered_map<std::uint64_t, std::vector<Ref<SceneObject>>> free_;
  std::unordered_map<std::uint64_t, Entry> spawned_; // by the copy's instance id
};

} // namespace eng
