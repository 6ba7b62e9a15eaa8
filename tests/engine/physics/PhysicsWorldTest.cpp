/*
 * Runs the physics world inside a whole engine: the tests build floors, boxes and triggers out of
 * scene objects, run frames, and read back transforms, velocities, step counts and trigger calls.
 * A transform changed by hand reaches the world when a frame runs, so a test moves an object, runs
 * a frame or more, and then checks or casts a ray. The expected numbers rest on a collider of size
 * 1 at scale 1 reaching 0.5 from its centre, and on 60 steps per second of scaled time.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTest.h"

namespace {

using testing_support::EngineTest;

class PhysicsWorldTest : public EngineTest {
protected:
  eng::PhysicsWorld& world() { return engine.Module<eng::PhysicsWorld>(); }

  // A static floor: the top face at y = 0.
  eng::SceneObject* Floor() {
    auto* floor = Make("Floor");
    // The collider keeps its default size, so the y scale of 1 makes it 1 high: centre -0.5 plus
    // half of that puts the top at 0.
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->transform().localScale = {10, 1, 10};
    floor->AddComponent<eng::Collider>();
    return floor;
  }

  // Makes a cube with 0.4 edges, so one at rest on Floor() has its centre at y = 0.2, the height
  // the landing tests look for. The kinematic flag is set before a frame has run, so a held box
  // never gets a step as a falling one.
  eng::Rigidbody* Box(const char* name, glm::vec3 position, bool kinematic = false) {
    auto* box = Make(name);
    box->transform().localPosition = position;
    box->AddComponent<eng::Collider>()->size = glm::vec3(0.4f);
    auto* body = box->AddComponent<eng::Rigidbody>();
    body->isKinematic = kinematic;
    return body;
  }
};

TEST_F(PhysicsWorldTest, ABoxFallsOntoTheFloorAndFallsAsleep) {
  Floor();
  auto* box = Box("Box", {0, 2, 0});
  // The box must still be in the air here: its centre has 1.8 to drop before it rests at 0.2.
  RunFor(0.25);
  EXPECT_LT(box->transform().position().y, 2.0f);
  EXPECT_LT(box->velocity().y, 0.0f);
  RunFor(5);
  EXPECT_NEAR(box->transform().position().y, 0.2f, 0.02f);
  EXPECT_TRUE(box->isSleeping());
  // Asleep, it writes nothing: its transform stays bit for bit.
  const glm::vec3 rest = box->transform().position();
  RunFrames(10);
  EXPECT_EQ(box->transform().position(), rest);
}

// The same fall, stepped from frames of different lengths, lands the same.
TEST_F(PhysicsWorldTest, TheFixedStepDoesNotDependOnTheFrameRate) {
  Floor();
  auto* a = Box("A", {0, 3, 0});
  glm::vec3 landed[3];
  const float frames[] = {1.0f / 30, 1.0f / 60, 1.0f / 120};
  for (int i = 0; i < 3; ++i) {
    // One body serves all three passes, so place, rotation and speed all go back to the start.
    // Anything left over from the pass before would break the exact comparison at the end.
    a->transform().localPosition = {0, 3, 0};
    a->transform().localRotation = glm::quat(1, 0, 0, 0);
    a->SetVelocity(glm::vec3(0));
    RunFrames(1); // hands over the teleport and the speed
    // The frame that hands over the teleport may step too, so the count is taken after it.
    const auto before = world().stepCount();
    engine.RunFor(0.5, frames[i]);
    // Half a second at 60 steps per second is 30 steps: 15 frames of two steps at 1/30, 30 frames
    // of one at 1/60, or 60 frames with a step in every second one at 1/120.
    EXPECT_EQ(world().stepCount() - before, 30) << "frame " << frames[i];
    landed[i] = a->transform().position();
  }
  EXPECT_EQ(landed[0], landed[1]);
  EXPECT_EQ(landed[1], landed[2]);
}

TEST_F(PhysicsWorldTest, StepsFollowScaledTime) {
  Box("Box", {0, 1, 0});
  eng::Time::SetTimeScale(0);
  RunFrames(10);
  EXPECT_EQ(world().stepCount(), 0);
  eng::Time::SetTimeScale(2);
  RunFrames(10);
  // Ten frames of 1/60 s at double speed are 20 steps. The count starts from 0 because the frames
  // at scale 0 added none.
  EXPECT_EQ(world().stepCount(), 20);
  // The scale is set through eng::Time and not through the fixture's engine, so the test puts it
  // back before it ends.
  eng::Time::SetTimeScale(1);
}

TEST_F(PhysicsWorldTest, AnImpulseMovesABodyByItsMass) {
  struct Case {
    eng::ForceMode mode;
    float mass;
    // Speed along x after one step of 1/60 s. An impulse is divided by the mass (12 / 4 = 3) and a
    // velocity change is not (12). A force acts for the step and is divided by the mass (12 / 2 /
    // 60 = 0.1), an acceleration only acts for the step (12 / 60 = 0.2).
    float expectedSpeed;
  } cases[] = {
      {eng::ForceMode::Impulse, 1, 12},
      {eng::ForceMode::Impulse, 4, 3},
      {eng::ForceMode::VelocityChange, 4, 12},
      {eng::ForceMode::Force, 2, 12.0f / 2 / 60},
      {eng::ForceMode::Acceleration, 2, 12.0f / 60},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Bodies of earlier cases stay in the scene and keep drifting, so each new one starts 10
    // further along x, out of their reach.
    auto* body = Box("Pushed", {static_cast<float>(n++) * 10, 5, 0});
    body->useGravity = false;
    body->mass = c.mass;
    // The push comes before the body has seen a frame, so it has to be kept until the first step.
    body->AddForce({-12, 0, 0}, c.mode);
    const float x0 = body->transform().position().x;
    RunFrames(1);
    EXPECT_NEAR(body->velocity().x, -c.expectedSpeed, 1e-3f);
    RunFrames(1);
    EXPECT_LT(body->transform().position().x, x0);
    EXPECT_FLOAT_EQ(body->transform().position().y, 5);
  }
}

TEST_F(PhysicsWorldTest, AKinematicBodyFollowsItsTransformUntilMadeDynamic) {
  Floor();
  auto* held = Box("Held", {0, 1, 0}, true);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(held->transform().position().y, 1);
  held->transform().localPosition = {1, 1.5f, 0};
  RunFrames(2);
  EXPECT_EQ(held->transform().position(), glm::vec3(1, 1.5f, 0));
  // Switching the flag on a live body is enough: it drops from 1.5 to its rest height of 0.2 and
  // keeps its x.
  held->isKinematic = false;
  RunFor(1.5);
  EXPECT_NEAR(held->transform().position().y, 0.2f, 0.02f);
  EXPECT_NEAR(held->transform().position().x, 1, 0.01f);
}

TEST_F(PhysicsWorldTest, AKinematicBodyPushesADynamicOne) {
  Floor();
  auto* pusher = Box("Pusher", {-1, 0.2f, 0}, true);
  auto* pushed = Box("Pushed", {0, 0.2f, 0});
  RunFor(0.5);
  for (int i = 0; i < 60; ++i) {
    // 60 moves of 0.02 take the pusher from -1 to 0.2. Its right face ends at 0.4, so a box pushed
    // ahead of it has its centre near 0.6, well past the 0.3 asked for.
    pusher->transform().localPosition.x += 0.02f;
    RunFrames(1);
  }
  EXPECT_GT(pushed->transform().position().x, 0.3f);
}

// Counts the trigger calls its object receives and keeps the last collider that entered. It works
// on either side of a pair: the trigger's object and the object that moves into it.
struct Listener : eng::Component, eng::TriggerReceiver {
  int entered = 0, exited = 0;
  eng::Collider* last = nullptr;
  void OnTriggerEnter(eng::Collider& other) override {
    ++entered;
    last = &other;
  }
  void OnTriggerExit(eng::Collider&) override { ++exited; }
};

TEST_F(PhysicsWorldTest, ATriggerFiresOnceOnEntryAndOnceOnExit) {
  auto* zone = Make("Zone");
  auto* trigger = zone->AddComponent<eng::Collider>();
  trigger->isTrigger = true;
  trigger->size = glm::vec3(1);
  auto* zoneListener = zone->AddComponent<Listener>();
  int raised = 0;
  trigger->triggerEntered.Subscribe([&](eng::Collider&) { ++raised; });

  auto* mover = Box("Mover", {3, 0, 0}, true);
  auto* moverListener = mover->object().AddComponent<Listener>();
  RunFrames(3);
  EXPECT_EQ(zoneListener->entered, 0);
  // The zone reaches from -0.5 to 0.5 and the box now from 0.1 to 0.5. It stays there for five
  // frames, and the entry must still be told once.
  mover->transform().localPosition = {0.3f, 0, 0};
  RunFrames(5);
  EXPECT_EQ(zoneListener->entered, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(zoneListener->last, mover->GetComponent<eng::Collider>());
  EXPECT_EQ(moverListener->entered, 1);
  EXPECT_EQ(moverListener->last, trigger);
  EXPECT_EQ(zoneListener->exited, 0);
  mover->transform().localPosition = {3, 0, 0};
  RunFrames(2);
  EXPECT_EQ(zoneListener->exited, 1);
  EXPECT_EQ(moverListener->exited, 1);
  // A trigger does not stop what passes through it.
  auto* faller = Box("Faller", {0, 2, 0});
  RunFor(1);
  EXPECT_LT(faller->transform().position().y, -1);
  // The falling box is the second entry; the mover left before it came.
  EXPECT_EQ(zoneListener->entered, 2);
}

// Bounds that overlap while the shapes do not are no entry: a box off the
// corner of a round trigger.
TEST_F(PhysicsWorldTest, OnlyShapesThatTouchEnterATrigger) {
  auto* zone = Make("Zone");
  auto* sphere = zone->AddComponent<eng::Collider>();
  sphere->isTrigger = true;
  sphere->shape = eng::ColliderShape::Sphere;
  auto* listener = zone->AddComponent<Listener>();
  // The sphere's radius is 0.5. The box's nearest corner is at (0.4, 0.4), inside the sphere's
  // bounds but 0.57 from its centre. Moved to 0.5, the corner is at (0.3, 0.3), 0.42 away, and
  // touches.
  auto* box = Box("Corner", {0.6f, 0.6f, 0}, true);
  RunFrames(2);
  EXPECT_EQ(listener->entered, 0);
  box->transform().localPosition = {0.5f, 0.5f, 0};
  RunFrames(2);
  EXPECT_EQ(listener->entered, 1);
}

TEST_F(PhysicsWorldTest, AColliderThatGoesInsideATriggerLeavesWithoutAnExit) {
  auto* zone = Make("Zone");
  zone->AddComponent<eng::Collider>()->isTrigger = true;
  auto* listener = zone->AddComponent<Listener>();
  auto* inside = Box("Inside", {0, 0, 0}, true);
  RunFrames(2);
  EXPECT_EQ(listener->entered, 1);
  eng::DestroyImmediate(&inside->object());
  RunFrames(2);
  // A receiver can't count on an exit for each entry: a destroyed collider goes without a call.
  EXPECT_EQ(listener->exited, 0);
}

// Once everything has come to rest the world has nothing to step; whatever
// moves next (a body by hand, a push, a static collider) is still seen.
TEST_F(PhysicsWorldTest, AWorldAtRestStillFollowsWhatMovesNext) {
  Floor();
  auto* sleeper = Box("Sleeper", {0, 1, 0});
  auto* zone = Make("Zone");
  // The zone's lower face meets the floor's top at y = 0. The later count of 1 shows that this
  // contact is no entry.
  zone->transform().localPosition = {0, 0.5f, 4};
  auto* trigger = zone->AddComponent<eng::Collider>();
  trigger->isTrigger = true;
  auto* listener = zone->AddComponent<Listener>();
  auto* mover = Box("Mover", {3, 0.5f, 4}, true);
  auto* wall = Make("Wall");
  wall->transform().localPosition = {-3, 0.5f, 4};
  wall->AddComponent<eng::Collider>()->size = glm::vec3(0.2f);
  RunFor(4);
  ASSERT_TRUE(sleeper->isSleeping());
  const std::int64_t steps = world().stepCount();
  RunFrames(30);
  EXPECT_EQ(world().stepCount(), steps + 30) << "a step with nothing to do still counts";

  mover->transform().localPosition = {0.2f, 0.5f, 4};
  RunFrames(2);
  EXPECT_EQ(listener->entered, 1);
  EXPECT_EQ(listener->last, mover->GetComponent<eng::Collider>());
  RunFor(1);
  // The wall has no Rigidbody, yet moving its transform must still reach the trigger. It now ends
  // at x = -0.1, clear of the mover, which is still inside and starts at 0.
  wall->transform().localPosition = {-0.2f, 0.5f, 4};
  RunFrames(2);
  EXPECT_EQ(listener->entered, 2);
  EXPECT_EQ(listener->last, wall->GetComponent<eng::Collider>());
  RunFor(1);
  sleeper->AddForce({1.5f, 0, 0}, eng::ForceMode::Impulse);
  RunFor(0.5);
  EXPECT_GT(sleeper->transform().position().x, 0.1f);
  EXPECT_FALSE(sleeper->isSleeping());
}

TEST_F(PhysicsWorldTest, ARayHitsTheNearestSolidColliderOnItsLayers) {
  auto* near = Make("Near");
  near->transform().localPosition = {0, 0, 2};
  near->AddComponent<eng::Collider>();
  auto* far = Make("Far");
  far->transform().localPosition = {0, 0, 5};
  far->layer = 3;
  far->AddComponent<eng::Collider>();
  auto* sensor = Make("Sensor");
  sensor->transform().localPosition = {0, 0, 1};
  sensor->transform().localScale = glm::vec3(0.5f);
  sensor->AddComponent<eng::Collider>()->isTrigger = true;
  RunFrames(1);
  const eng::Ray ray{{0, 0, -1}, {0, 0, 1}};
  struct Case {
    int mask;
    bool triggers;
    const char* hit;
    // Distance from z = -1 to the front face: Near's is at 2 - 0.5 = 1.5, so 2.5; the half-size
    // Sensor's at 1 - 0.25 = 0.75, so 1.75; Far's at 4.5, so 5.5, straight through Near, which the
    // mask leaves out.
    float distance;
  } cases[] = {
      {-1, false, "Near", 2.5f}, {-1, true, "Sensor", 1.75f}, {1 << 3, false, "Far", 5.5f}, {1 << 4, false, "", 0}};
  for (const Case& c : cases) {
    auto hit = world().Raycast(ray, 100, c.mask, c.triggers);
    if (!*c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit) << c.hit;
    EXPECT_EQ(hit->collider->object().name, c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.hit;
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
  }
  // The range of 2 ends short of Near at 2.5. The Sensor at 1.75 lies within it, so this also
  // holds the default to passing over triggers.
  EXPECT_FALSE(world().Raycast(ray, 2.0f));
}

TEST_F(PhysicsWorldTest, ARayFindsTheColliderOfABodyWithSeveralParts) {
  auto* body = Box("Body", {0, 0, 3}, true);
  auto* arm = Make("Arm", &body->object());
  arm->transform().localPosition = {2, 0, 0};
  // The arm has no Rigidbody of its own and hangs under the body at world (2, 0, 3). A hit must
  // still name the arm's collider, not the one on the body's object.
  arm->AddComponent<eng::Collider>()->shape = eng::ColliderShape::Sphere;
  RunFrames(1);
  auto hit = world().Raycast({{2, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), arm);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  hit = world().Raycast({{0, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &body->object());
}

// A prop popping in from scale zero gets its full shape once scaled up.
TEST_F(PhysicsWorldTest, ShapesFollowTheirObjectsScale) {
  auto* prop = Make("Prop");
  prop->transform().localPosition = {0, 0, 3};
  prop->transform().localScale = glm::vec3(0);
  prop->AddComponent<eng::Collider>()->shape = eng::ColliderShape::Mesh;
  RunFrames(1);
  // The ray passes 0.3 beside the centre, so a shape left collapsed at its centre would be missed.
  const eng::Ray ray{{0.3f, 0, 0}, {0, 0, 1}};
  EXPECT_FALSE(world().Raycast(ray));
  prop->transform().localScale = glm::vec3(1);
  RunFrames(1);
  EXPECT_TRUE(world().Raycast(ray));
}

} // namespace
