/*
 * Hands out scene objects by the instance id of their original, taking one from that original's
 * free list where it can and making a copy where it can't. Both routes end in Track, which records
 * the object, tells its components and raises the event. Despawn undoes this and parks the object,
 * inactive, under a holder in the persistent scene. References whose object has since been
 * destroyed are passed over.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"

namespace eng {

ObjectPool::ObjectPool(Engine& engine) : engine_(engine) {}

ObjectPool& ObjectPool::Get() { return Engine::Current().Module<ObjectPool>(); }

SceneObject& ObjectPool::Holder() {
  if (!holder_) {
    SceneObject* holder = engine_.scenes().persistentScene().CreateObject("[Pool]");
    holder->SetActive(false);
    holder_ = holder;
  }
  return *holder_;
}

namespace {
void Notify(SceneObject& o, bool spawn) {
  for (auto* p : o.GetComponentsInChildren<IPoolable>(true)) spawn ? p->OnSpawned() : p->OnDespawned();
}
} // namespace

SceneObject* ObjectPool::Reuse(std::uint64_t key, SceneObject* parent) {
  auto it = free_.find(key);
  if (it == free_.end()) return nullptr;
  auto& list = it->second;
  // Takes the most recently returned copy first, dropping entries whose object is gone until one
  // is alive.
  while (!list.empty()) {
    SceneObject* o = list.back().Get();
    list.pop_back();
    if (!o) continue; // destroyed while pooled
    o->SetParent(parent, false);
    // The holder sits in the persistent scene, so a copy without a parent is moved to the active
    // one. This comes before activation, so the object wakes in its final place.
    if (!parent) o->MoveToScene(*engine_.scenes().activeScene());
    o->SetActive(true);
    return Track(key, o);
  }
  return nullptr;
}

SceneObject* ObjectPool::Track(std::uint64_t key, SceneObject* o) {
  spawned_[o->InstanceId()] = {key, Ref<SceneObject>(o)};
  Notify(*o, true);
  spawned.Raise(*o);
  return o;
}

SceneObject* ObjectPool::Spawn(const TemplateAsset& original, SceneObject* parent) {
  const std::uint64_t key = original.InstanceId();
  if (SceneObject* o = Reuse(key, parent)) return o;
  SceneObject* o = Instantiate(original, parent);
  return o ? Track(key, o) : nullptr;
}

SceneObject* ObjectPool::Spawn(const SceneObject& original, SceneObject* parent) {
  const std::uint64_t key = original.InstanceId();
  if (SceneObject* o = Reuse(key, parent)) return o;
  SceneObject* o = Instantiate(original, parent);
  return o ? Track(key, o) : nullptr;
}

void ObjectPool::Despawn(SceneObject* object) {
  if (!object) return;
  auto it = spawned_.find(object->InstanceId());
  // The entry goes when an object is returned, so returning it twice ends here and destroys it.
  if (it == spawned_.end() || it->second.object.Get() != object) {
    Log::Warning("ObjectPool: '" + object->name + "' was not spawned by the pool; destroying it");
    engine_.Destroy(object);
    return;
  }
  const std::uint64_t key = it->second.key;
  spawned_.erase(it);
  Notify(*object, false);
  despawned.Raise(*object);
  object->SetActive(false);
  object->SetParent(&Holder(), false);
  free_[key].emplace_back(object);
}

void ObjectPool::DespawnAll() {
  // Despawn erases from spawned_, which would invalidate an iterator over it, so live objects are
  // gathered first; the final clear drops entries of objects already destroyed.
  std::vector<SceneObject*> live;
  for (auto& [id, entry] : spawned_)
    if (SceneObject* o = entry.object.Get()) live.push_back(o);
  for (SceneObject* o : live) Despawn(o);
  spawned_.clear();
}

bool ObjectPool::IsSpawned(const SceneObject* object) const {
  if (!object) return false;
  auto it = spawned_.find(object->InstanceId());
  return it != spawned_.end() && it->second.object.Get() == object;
}

std::size_t ObjectPool::SpawnedCount() const {
  std::size_t n = 0;
  for (auto& [id, entry] : spawned_) n += entry.object.Get() != nullptr;
  return n;
}

std::size_t ObjectPool::PooledCount() const {
  std::size_t n = 0;
  for (auto& [key, list] : free_)
    for (auto& ref : list) n += ref.Get() != nullptr;
  return n;
}

} // namespace eng
