/*
 * Checks that the object pool hands out copies of a prototype, takes them back and reuses them. A
 * small poolable component tells a reused copy from a new one: its spawn count survives reuse,
 * while its use count is cleared. The fixture makes an inactive prototype and a parent, and the
 * tests spawn under that parent, despawn, and read the pool's counts and events. The last two
 * tests give the pool an object it did not make and destroy a copy while it rests there.
 */
#include "support/EngineTest.h"

#include "engine/core/Loader.h"
#include "engine/pool/ObjectPool.h"

using testing_support::EngineTest;

namespace {

struct Counter : eng::Component, eng::IPoolable {
  ENG_TYPE(Counter)
  int uses = 0;   // reset on every spawn: a reused copy must look fresh
  int spawns = 0; // survives reuse, to see that the copy was reused
  void OnSpawned() override {
    uses = 0;
    ++spawns;
  }
};
ENG_REFLECT(Counter, eng::Component) {}

class ObjectPoolTest : public EngineTest {
protected:
  ObjectPoolTest() {
    prototype = Make("Prototype");
    prototype->AddComponent<Counter>();
    prototype->SetActive(false);
    parent = Make("Parent");
  }
  // Bound after the EngineTest base is built, so the pool is fetched with the test's engine in
  // place.
  eng::ObjectPool& pool = eng::ObjectPool::Get();
  eng::SceneObject* prototype;
  eng::SceneObject* parent;
};

} // namespace

TEST_F(ObjectPoolTest, ReturnedCopiesAreReusedAndReset) {
  eng::SceneObject* first = pool.Spawn(*prototype, parent);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent(), parent);
  first->SetActive(true);
  first->GetComponent<Counter>()->uses = 7;
  pool.Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.PooledCount(), 1u);

  eng::SceneObject* again = pool.Spawn(*prototype, parent);
  EXPECT_EQ(again, first);
  // Despawn had switched the copy off, so the pool must switch it on again when it is reused.
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->GetComponent<Counter>()->uses, 0);
  EXPECT_EQ(again->GetComponent<Counter>()->spawns, 2);
}

TEST_F(ObjectPoolTest, NotificationsAndDespawnAll) {
  int spawned = 0, despawned = 0;
  auto a = pool.spawned.Subscribe([&](eng::SceneObject&) { ++spawned; });
  auto b = pool.despawned.Subscribe([&](eng::SceneObject&) { ++despawned; });
  for (int i = 0; i < 3; ++i) pool.Spawn(*prototype, parent);
  EXPECT_EQ(pool.SpawnedCount(), 3u);
  pool.DespawnAll();
  EXPECT_EQ(pool.SpawnedCount(), 0u);
  EXPECT_EQ(pool.PooledCount(), 3u);
  // Resting copies no longer hang under the parent they were spawned for.
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(spawned, 3);
  EXPECT_EQ(despawned, 3);
  a.Disconnect();
  b.Disconnect();
}

TEST_F(ObjectPoolTest, ForeignObjectIsDestroyedWithAWarning) {
  eng::SceneObject* stranger = Make("Stranger");
  eng::Ref<eng::SceneObject> ref(stranger);
  pool.Despawn(stranger);
  // A frame passes before the check, so a destroy put off to the end of the frame counts too.
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(log.Contains("was not spawned by the pool"));
}

TEST_F(ObjectPoolTest, PooledCopyDestroyedElsewhereIsNotHandedOut) {
  eng::SceneObject* copy = pool.Spawn(*prototype, parent);
  pool.Despawn(copy);
  eng::DestroyImmediate(copy);
  eng::SceneObject* fresh = pool.Spawn(*prototype, parent);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->IsAlive());
  // A count of 1 proves the copy is new, since a reused one would say 2. Comparing pointers would
  // prove nothing, as a new object may get the old address.
  EXPECT_EQ(fresh->GetComponent<Counter>()->spawns, 1);
}
