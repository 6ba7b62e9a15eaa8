// Props by key, their waits, taking and releasing, the door and the window.
#include <gtest/gtest.h>

#include <cmath>

#include "RoomFixture.h"
#include "engine/core/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/room/objects/BaseObject.h"
#include "game/room/objects/DoorInteractable.h"
#include "game/room/objects/InteractableObjectService.h"
#include "game/room/objects/ObjectHandler.h"
#include "game/room/objects/ObjectService.h"
#include "game/room/objects/ObjectTaker.h"
#include "game/room/objects/TableObject.h"
#include "game/room/objects/WindowInteractable.h"

namespace {

using game::ObjectDefinition;
using game::ObjectHandler;

// Adds and removes props by key through the object service, hands them from a table to a hand, and
// works the door and window. A handler holds definitions, each a list of keys with a template, and
// records the prop it shows for a key in preObjects; the tests read that record through Shown.
// Waits are read from the service right after a call, while movement is checked after running
// engine time. Handlers and fixtures are filled in before a key or id is used on them.
class RoomObjectsTest : public testing_support::RoomFixture {
protected:
  RoomObjectsTest() { service = Service<game::ObjectService>(); }

  // The object is inactive while the definitions are assigned, so the handler has its full list
  // when it goes active.
  ObjectHandler* Handler(const char* name, std::vector<ObjectDefinition> objects) {
    auto* o = Make(name);
    o->SetActive(false);
    auto* h = o->AddComponent<ObjectHandler>();
    h->objects = std::move(objects);
    o->SetActive(true);
    return h;
  }

  // Matches the exact key. Using find rather than operator[] keeps the lookup from adding an empty
  // entry, which would upset the checks that nothing is shown.
  game::BaseObject* Shown(ObjectHandler* h, const std::string& key) {
    auto it = h->preObjects.find(key);
    return it == h->preObjects.end() ? nullptr : it->second.Get();
  }

  game::ObjectService* service = nullptr;
};

// The wait is read directly after each call, because the service's answer changes from the adding
// time to the removal time. The prop has also left the handler's record by the second reading.
TEST_F(RoomObjectsTest, EachKindWaitsItsOwnTimeAfterAddingAndRemoving) {
  struct Case {
    const char* kind;
    float afterAdd, afterRemove;
  } cases[] = {{"GeneralObject", 0, 0},
               {"MicrophoneObject", 0, 0},
               {"FireExtinguisherObject", 0, 0},
               {"DressChanger", 1.3f, 0.5f},
               {"TableObject", 0.6f, 0.2f}};
  for (const Case& c : cases) {
    ObjectHandler* h = Handler(c.kind, {{{"prop"}, Prop(c.kind)}});
    service->AddObjectByKey("prop");
    EXPECT_NEAR(service->GetTweenDuration("prop"), c.afterAdd, 1e-6) << c.kind;
    EXPECT_NE(Shown(h, "prop"), nullptr) << c.kind;
    RunFrames(2);
    service->RemoveObjectByKey("prop");
    EXPECT_NEAR(service->GetTweenDuration("prop"), c.afterRemove, 1e-6) << c.kind;
    EXPECT_EQ(Shown(h, "prop"), nullptr) << c.kind;
    // Longer than the longest removal wait, 0.5 s, so the old prop is gone before its handler is
    // taken out. If the handler stayed, the TableObject case would read the DressChanger's 1.3
    // instead of 0.6, as the longer wait wins.
    RunFor(1);
    service->RemoveObject(*h); // the next kind alone
  }
}

// Minus one means that no handler exists at all. A handler that merely doesn't know the key gives
// 0, as the next test shows.
TEST_F(RoomObjectsTest, WithoutHandlersTheWaitIsMinusOne) { EXPECT_FLOAT_EQ(service->GetTweenDuration("any"), -1); }

TEST_F(RoomObjectsTest, AKeyNoDefinitionListsDoesNothing) {
  ObjectHandler* h = Handler("Desk", {{{"cake"}, Prop("GeneralObject")}});
  service->AddObjectByKey("pizza");
  EXPECT_TRUE(h->preObjects.empty());
  EXPECT_EQ(h->object().childCount(), 0u);
  service->RemoveObjectByKey("pizza");
  EXPECT_FLOAT_EQ(service->GetTweenDuration("pizza"), 0);
}

// Both definitions list "cake", yet only the first is used, and the second add finds the key
// already shown. One child is therefore left after two calls.
TEST_F(RoomObjectsTest, OnlyTheFirstDefinitionShowsAndOnlyOnce) {
  ObjectHandler* h =
      Handler("Desk", {{{"cake"}, Prop("GeneralObject", "First")}, {{"cake"}, Prop("GeneralObject", "Second")}});
  service->AddObjectByKey("cake");
  service->AddObjectByKey("cake");
  ASSERT_EQ(h->object().childCount(), 1u);
  EXPECT_EQ(h->object().GetChild(0)->name, "First");
  EXPECT_EQ(Shown(h, "cake")->key, "cake");
}

// Each handler makes its own prop for a shared key, and the service reports the maximum: 1.3 of
// 0.6 and 1.3 after adding, then 0.5 of 0.2 and 0.5 after removal.
TEST_F(RoomObjectsTest, TwoHandlersShowTheirOwnCopiesAndTheLongerWaitCounts) {
  ObjectHandler* a = Handler("Floor", {{{"party"}, Prop("TableObject")}});
  ObjectHandler* b = Handler("Sofa", {{{"party"}, Prop("DressChanger")}});
  service->AddObjectByKey("party");
  EXPECT_NE(Shown(a, "party"), Shown(b, "party"));
  EXPECT_NEAR(service->GetTweenDuration("party"), 1.3f, 1e-6);
  service->RemoveObjectByKey("party");
  EXPECT_NEAR(service->GetTweenDuration("party"), 0.5f, 1e-6);
  RunFor(1);
  EXPECT_EQ(a->object().childCount(), 0u);
  EXPECT_EQ(b->object().childCount(), 0u);
}

// With a destroyIndex of 2 the first removal only uses up a life: the prop stays on record and
// still reports its adding wait. The second removal takes it away and switches the wait to 0.5.
TEST_F(RoomObjectsTest, APropWithTwoLivesSurvivesTheFirstRemoval) {
  ObjectHandler* h = Handler("Desk", {{{"dress"}, Prop("DressChanger", "Dress", 2)}});
  service->AddObjectByKey("dress");
  service->RemoveObjectByKey("dress");
  ASSERT_NE(Shown(h, "dress"), nullptr);
  EXPECT_NEAR(service->GetTweenDuration("dress"), 1.3f, 1e-6); // still its Init wait
  service->RemoveObjectByKey("dress");
  EXPECT_EQ(Shown(h, "dress"), nullptr);
  EXPECT_NEAR(service->GetTweenDuration("dress"), 0.5f, 1e-6);
}

TEST_F(RoomObjectsTest, PlainPropsPopInAfterTheirDelayAndScaledOnesTweenIn) {
  ObjectHandler* h =
      Handler("Desk", {{{"mug"}, Prop("GeneralObject", "Mug", 1, 0.5f)}, {{"dress"}, Prop("DressChanger")}});
  service->AddObjectByKey("mug");
  service->AddObjectByKey("dress");
  // Both props exist as soon as they are added, even though the mug is scaled to zero until its
  // delay ends.
  auto* mug = &Shown(h, "mug")->transform();
  auto* dress = &Shown(h, "dress")->transform();
  // At 0.25 s the mug is still waiting out its 0.5 s delay while the dress is already growing. At
  // 0.6 s the mug has jumped to exactly full size and the dress has finished its tween, well
  // before its 1.3 s wait is over.
  RunFor(0.25);
  EXPECT_EQ(mug->localScale, glm::vec3(0));
  EXPECT_GT(dress->localScale.x, 0);
  RunFor(0.35);
  EXPECT_EQ(mug->localScale, glm::vec3(1));
  EXPECT_NEAR(dress->localScale.x, 1, 1e-5);
}

TEST_F(RoomObjectsTest, ATableShowsTheSubObjectsOfItsKey) {
  // One definition serves both keys, so the key used for adding decides which child the table
  // switches on.
  ObjectHandler* h = Handler("Floor", {{{"birthday", "pizza"}, Table()}});
  service->AddObjectByKey("birthday");
  eng::SceneObject* table = &Shown(h, "birthday")->object();
  EXPECT_TRUE(table->Find("Cake")->activeSelf());
  EXPECT_FALSE(table->Find("Pizza")->activeSelf());
  // The puff of the table's particle plays under it.
  EXPECT_NE(table->Find("Puff"), nullptr);
}

TEST_F(RoomObjectsTest, TheMicrophoneIsPushedAwayAndTheExtinguisherFalls) {
  Floor();
  ObjectHandler* h =
      Handler("Stand", {{{"mic"}, Prop("MicrophoneObject")}, {{"fire"}, Prop("FireExtinguisherObject")}});
  // Lifts the stand one unit above the floor, so a removed prop has room to fall.
  h->transform().localPosition = {0, 1, 0};
  service->AddObjectByKey("mic");
  service->AddObjectByKey("fire");
  eng::SceneObject* mic = &Shown(h, "mic")->object();
  eng::SceneObject* fire = &Shown(h, "fire")->object();
  // Two units aside, so the two bodies don't meet and any sideways movement is the prop's own.
  fire->transform().localPosition = {2, 0, 0};
  RunFor(0.5);
  EXPECT_FLOAT_EQ(mic->transform().position().y, 1); // kinematic while held
  service->RemoveObjectByKey("mic");
  service->RemoveObjectByKey("fire");
  EXPECT_EQ(mic->parent(), nullptr);
  EXPECT_EQ(mic->transform().position(), glm::vec3(0, 1, 0)); // detached where it was
  RunFor(0.25);
  // From x = 0 it must pass -1 within 0.25 s, an average of more than 4 units a second, which is a
  // push and not a drift. The extinguisher must keep its x and only drop; with gravity near 9.8 it
  // falls about 0.3 in that time.
  EXPECT_LT(mic->transform().position().x, -1.0f);
  EXPECT_NEAR(fire->transform().position().x, 2, 1e-3);
  EXPECT_LT(fire->transform().position().y, 0.9f);
}

class TakerTest : public RoomObjectsTest {
protected:
  // The phone rests at world (0.1, 1.05, 0). The hand's sensor is 3 wide around (1, 1.5, 0), so it
  // spans x from -0.5 to 2.5 and y from 0 to 3 and covers the phone without the hand moving. As a
  // trigger it detects the overlap but doesn't push the phone.
  TakerTest() {
    spawner = Handler("Table", {{{"phone"}, Prop("GeneralObject", "Phone")}});
    spawner->transform().localPosition = {0, 1, 0};
    service->AddObjectByKey("phone");
    phone = Shown(spawner, "phone");
    phone->transform().localPosition = {0.1f, 0.05f, 0};
    phone->object().AddComponent<eng::Collider>()->size = glm::vec3(0.1f);
    auto* handObject = Make("Hand");
    handObject->SetActive(false);
    handObject->transform().localPosition = {1, 1.5f, 0};
    auto* sensor = handObject->AddComponent<eng::Collider>();
    sensor->isTrigger = true;
    sensor->size = glm::vec3(3);
    // The hand's handler has no definitions of its own; it is there to hold what the taker takes.
    hand = handObject->AddComponent<ObjectHandler>();
    taker = handObject->AddComponent<game::ObjectTaker>();
    handObject->SetActive(true);
    RunFor(1); // popped in and touched
  }
  ObjectHandler* spawner = nullptr;
  ObjectHandler* hand = nullptr;
  game::ObjectTaker* taker = nullptr;
  game::BaseObject* phone = nullptr;
};

// Mode 0 reuses the offset the phone had on the table, so it lands at (0.1, 0.05, 0) from the
// hand. Mode 1 leaves it where it is in the world: (0.1, 1.05, 0) less the hand's (1, 1.5, 0)
// gives (-0.9, -0.45, 0).
TEST_F(TakerTest, TakingSnapsToTheOldOffsetOrKeepsTheWorldPose) {
  ASSERT_EQ(taker->touched(), phone);
  struct Case {
    int setPos;
    glm::vec3 local;
  } cases[] = {{0, {0.1f, 0.05f, 0}}, {1, {-0.9f, -0.45f, 0}}};
  for (const Case& c : cases) {
    // Puts the phone back on the table so the second mode starts from the same pose. No frame runs
    // in the loop, so the taker still touches it.
    phone->object().SetParent(&spawner->object(), false);
    phone->transform().localPosition = {0.1f, 0.05f, 0};
    taker->Take(c.setPos);
    EXPECT_EQ(phone->object().parent(), &hand->object());
    EXPECT_NEAR(glm::distance(phone->transform().localPosition, c.local), 0, 1e-5) << c.setPos;
  }
}

// Taking moves the record of the key from the table's handler to the hand's, so a later removal by
// key has to reach the phone through the hand.
TEST_F(TakerTest, ATakenPropIsTheHandsToRemove) {
  taker->Take(0);
  EXPECT_EQ(Shown(spawner, "phone"), nullptr);
  EXPECT_EQ(Shown(hand, "phone"), phone);
  service->RemoveObjectByKey("phone");
  RunFrames(1);
  EXPECT_EQ(hand->object().childCount(), 0u);
}

// The phone keeps its world position and loses its parent. The hand's record goes too, so neither
// handler lists the phone any more.
TEST_F(TakerTest, ReleasingDropsThePropInTheRoom) {
  taker->Take(0);
  const glm::vec3 at = phone->transform().position();
  taker->Release();
  EXPECT_EQ(phone->object().parent(), nullptr);
  EXPECT_NEAR(glm::distance(phone->transform().position(), at), 0, 1e-5);
  EXPECT_EQ(Shown(hand, "phone"), nullptr);
}

class InteractableTest : public testing_support::RoomFixture {
protected:
  InteractableTest() {
    service = Service<game::InteractableObjectService>();
    auto* o = Make("Door");
    o->SetActive(false);
    door = o->AddComponent<game::DoorInteractable>();
    door->referenceIds = {"door", "kickdoor"};
    o->AddComponent<eng::Collider>()->center = {0.5f, 1, 0};
    door->rigidbody = o->AddComponent<eng::Rigidbody>();
    door->rigidbody->isKinematic = true;
    // The door is shut before it goes active, and the tests measure their swings from this pose.
    o->transform().SetEulerAngles(game::DoorInteractable::kClosedAngles);
    o->SetActive(true);
  }
  // Taken from the forward vector, so it doesn't depend on how the engine splits a rotation into
  // Euler angles. The result lies between -180 and 180, and a shut door may read as either end.
  float Yaw() const {
    const glm::vec3 f = door->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  game::InteractableObjectService* service = nullptr;
  game::DoorInteractable* door = nullptr;
};

// An id is searched for words, with opening tried first: "door_open_close" opens. Case counts, so
// "doorOpen" leaves the door shut, just as "wave" does.
TEST_F(InteractableTest, TheDoorOpensClosesAndTheTestsComeInOrder) {
  struct Case {
    const char* id;
    float yaw; // where it ends, from shut
  } cases[] = {{"dooropen", -59}, {"door_open_close", -59}, {"doorclose", 180}, {"doorOpen", 180}, {"wave", 180}};
  for (const Case& c : cases) {
    door->transform().SetEulerAngles(game::DoorInteractable::kClosedAngles);
    door->Interact(c.id, 0);
    RunFor(0.5);
    RunFor(1.2);
    // remainder folds the difference into -180 to 180, so a yaw of -180 against an expected 180
    // gives -360 and then 0.
    EXPECT_NEAR(std::remainder(Yaw() - c.yaw, 360.0f), 0, 0.05f) << c.id;
  }
}

TEST_F(InteractableTest, OpeningWaitsItsPreDelayAndTheSwingsStart) {
  door->Interact("open", 0.5f);
  // The 0.5 s delay passed in and the 0.54 s start of the swing add up to 1.04 s. At 1.0 s the
  // door must be shut still, and at 1.3 s it must have moved.
  RunFor(0.5 + 0.5);
  EXPECT_NEAR(std::abs(Yaw()), 180, 0.01f); // 0.54 s more before it moves
  RunFor(0.3);
  EXPECT_LT(std::abs(Yaw()), 179);
}

TEST_F(InteractableTest, BreakingKnocksTheLeafIntoTheRoom) {
  const glm::vec3 before = door->transform().position();
  door->Interact("breakdoor", 0);
  RunFor(0.5);
  EXPECT_FALSE(door->rigidbody->isKinematic);
  // Worked out from the shut angles and not from the door, whose own forward may turn once the
  // leaf is knocked loose.
  const glm::vec3 forward = glm::quat(glm::radians(game::DoorInteractable::kClosedAngles)) * glm::vec3(0, 0, 1);
  EXPECT_GT(glm::dot(door->transform().position() - before, forward), 0.1f);
}

// "door" is on both fixtures and goes to the one registered first. "Door" fails on case, and
// "kick" fails because part of "kickdoor" isn't enough. A disabled fixture is passed over, so the
// window then answers to "door".
TEST_F(InteractableTest, FixturesAreFoundByExactIdInRegistrationOrder) {
  auto* second = Make("Second")->AddComponent<game::WindowInteractable>();
  second->referenceIds = {"door", "window"};
  EXPECT_EQ(service->GetInteractableObjectByID("door"), door);
  EXPECT_EQ(service->GetInteractableObjectByID("window"), second);
  EXPECT_EQ(service->GetInteractableObjectByID("Door"), nullptr);
  EXPECT_EQ(service->GetInteractableObjectByID("kick"), nullptr);
  door->SetEnabled(false);
  EXPECT_EQ(service->GetInteractableObjectByID("door"), second);
}

TEST_F(InteractableTest, TheWindowOpensAtOnceAndSwingsShut) {
  auto* frame = Make("Frame");
  // The turned frame tells local angles from world ones: the window opens to a local yaw but shuts
  // to a world direction.
  frame->transform().SetEulerAngles({0, 90, 0});
  auto* window = Make("Window", frame)->AddComponent<game::WindowInteractable>();
  window->transform().localPosition = {0, 1.2f, 0};
  window->Interact("openwindow", 0);
  RunFrames(1);
  // Opening sets x and z within one frame and keeps the height of 1.2. Closing turns the window
  // over time and leaves this position as it is.
  EXPECT_EQ(window->transform().localPosition, glm::vec3(-0.962f, 1.2f, -0.882f));
  EXPECT_NEAR(window->transform().localEulerAngles().y, 61.436f, 1e-3);
  window->Interact("closewindow", 0);
  RunFor(1.1);
  EXPECT_NEAR(glm::distance(window->transform().forward(), glm::vec3(0, 0, -1)), 0, 1e-3);
  EXPECT_EQ(window->transform().localPosition, glm::vec3(-0.962f, 1.2f, -0.882f));
}

} // namespace
