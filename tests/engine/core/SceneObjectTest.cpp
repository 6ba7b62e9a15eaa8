/*
 * Follows objects and components through their lives: creation, enabling, frames, reparenting and
 * destruction, and then the engine's own hooks and modules. Recorder writes each hook it hears as
 * "label.hook" into a shared transcript, which LifecycleTest owns and compares with the expected
 * order. Destroy waits for the end of the frame and DestroyImmediate does not, so the tests run a
 * frame before checking the first and check at once after the second. Refs are used to watch for
 * death, because they turn empty where raw pointers would dangle.
 */
#include "support/EngineTest.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "engine/core/Loader.h"

using testing_support::EngineTest;

namespace {

// Records every hook it hears, in order, into a shared transcript.
struct Recorder : eng::Component {
  ENG_TYPE(Recorder)
  std::string label = "r";
  // Static, so that every Recorder finds it without being handed a pointer. While it is null,
  // hooks are not recorded.
  static inline std::vector<std::string>* transcript = nullptr;
  void Note(const char* hook) {
    if (transcript) transcript->push_back(label + "." + hook);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};
ENG_REFLECT(Recorder, eng::Component) { f("label", &Recorder::label); }

// As it dies, builds a child and wakes a sleeping one, as a pop-up shown from OnDestroy would.
struct Builder : eng::Component {
  ENG_TYPE(Builder)
  eng::SceneObject* sleeper = nullptr;
  // Runs while the parent tree is being torn down. It adds a new child to the dying object and
  // activates a sibling whose own turn has not come, the two ways in which something could come
  // alive too late.
  void OnDestroy() override {
    auto* late = eng::SceneObject::Create("Late", &object());
    late->AddComponent<Recorder>()->label = "late";
    sleeper->SetActive(true);
  }
};

class LifecycleTest : public EngineTest {
protected:
  LifecycleTest() { Recorder::transcript = &lines; }
  // The order matters: this body runs first, then lines is destroyed, and the base fixture with
  // its engine goes last. Hooks heard during that final teardown find a null pointer instead of a
  // dead vector.
  ~LifecycleTest() override { Recorder::transcript = nullptr; }
  std::vector<std::string> lines;
};

} // namespace

TEST_F(LifecycleTest, HooksRunInOrderOverALife) {
  auto* object = Make("A");
  object->AddComponent<Recorder>();
  // Adding to an active object creates and enables at once; start waits for the next frame.
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create", "r.enable"}));
  RunFrames(1);
  // Switching off and on again repeats disable and enable only. Create and start happen once in a
  // life, so neither appears a second time.
  object->SetActive(false);
  object->SetActive(true);
  // The object still gets a full update in the coming frame, and disable and destroy follow at its
  // end.
  eng::Destroy(object);
  RunFrames(1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late", "r.disable", "r.enable",
                                      "r.update", "r.late", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
  auto* object = Make("A");
  object->SetActive(false);
  object->AddComponent<Recorder>();
  EXPECT_TRUE(lines.empty());
  object->SetActive(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create", "r.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
  auto* object = Make("A");
  auto owned = std::make_unique<Recorder>();
  // Built by hand so that it can be disabled before it is added; AddComponent<T>() would enable it
  // straight away.
  owned->SetEnabled(false);
  object->AddComponent(std::move(owned));
  RunFrames(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsNextFrame) {
  struct Enabler : eng::Component {
    Recorder* target = nullptr;
    void OnUpdate() override {
      if (target) target->SetEnabled(true);
    }
  };
  auto* object = Make("A");
  auto* enabler = object->AddComponent<Enabler>();
  auto owned = std::make_unique<Recorder>();
  owned->SetEnabled(false);
  enabler->target = static_cast<Recorder*>(object->AddComponent(std::move(owned)));
  RunFrames(1); // enabler starts and enables the recorder during its update
  // The recorder was enabled in the middle of the update pass. Start, update and late are all
  // missing from this frame and come together in the next one.
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create", "r.enable"}));
  RunFrames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, UpdatesKeepTheOrderComponentsCameAliveInAcrossRemovals) {
  // Disables one component and destroys another, both later in the update list.
  struct Remover : eng::Component {
    eng::Component* disable = nullptr;
    eng::Component* destroy = nullptr;
    void OnUpdate() override {
      if (disable) disable->SetEnabled(false);
      if (destroy) eng::DestroyImmediate(destroy);
      // Clears both after one use, because the destroyed component must not be touched again in a
      // later frame.
      disable = destroy = nullptr;
    }
  };
  auto* remover = Make("Remover")->AddComponent<Remover>();
  std::map<std::string, Recorder*> r;
  for (const char* label : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
    r[label] = Make(label)->AddComponent<Recorder>();
    r[label]->label = label;
  }
  RunFrames(1);
  r["b"]->SetEnabled(false);
  r["d"]->object().SetActive(false);
  r["b"]->SetEnabled(true); // alive again: updates after the others
  remover->disable = r["g"];
  remover->destroy = r["h"];
  lines.clear();
  // The order before this frame is a, c, e, f, g, h, b: d is inactive, and b went to the end when
  // it was enabled again. The remover was made first and so runs first, taking out g and h before
  // their turn, which leaves a, c, e, f, b. Skipped entries must not make a neighbour miss its
  // update or get it twice.
  RunFrames(1);
  std::vector<std::string> updates;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(updates),
               [](const std::string& l) { return l.ends_with(".update"); });
  EXPECT_EQ(updates, (std::vector<std::string>{"a.update", "c.update", "e.update", "f.update", "b.update"}));
}

// A component that overrides one update hook keeps the empty default of
// the other: the frame calls only the one it has, in the order of coming alive.
TEST_F(LifecycleTest, ComponentsWithOneUpdateHookKeepItAcrossDisablingInOrder) {
  struct UpdateOnly : eng::Component {
    void OnUpdate() override { Recorder::transcript->push_back(name() + ".update"); }
  };
  struct LateOnly : eng::Component {
    void OnLateUpdate() override { Recorder::transcript->push_back(name() + ".late"); }
  };
  auto* a = Make("a")->AddComponent<UpdateOnly>();
  auto* b = Make("b")->AddComponent<LateOnly>();
  Make("c")->AddComponent<Recorder>()->label = "c";
  RunFrames(2);
  // Coming alive again puts a component last: b returns first and then a, while c was never
  // switched off. The order is then c, b, a, which gives c and a for update and c and b for late,
  // with all updates before the first late one.
  a->SetEnabled(false);
  b->object().SetActive(false);
  b->object().SetActive(true);
  a->SetEnabled(true);
  lines.clear();
  RunFrames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"c.update", "a.update", "c.late", "b.late"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeTree) {
  auto* parent = Make("Parent");
  auto* child = Make("Child", parent);
  child->AddComponent<Recorder>()->label = "child";
  lines.clear();
  parent->SetActive(false);
  // activeSelf is the object's own switch and stays on; activeInHierarchy also asks the parents,
  // so it turns off with Parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(lines, (std::vector<std::string>{"child.disable"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : eng::Component {
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  Make("Bad")->AddComponent<Thrower>();
  // Made after the throwing component, so its update shows that the pass went on past the
  // exception.
  Make("Good")->AddComponent<Recorder>();
  RunFrames(1);
  // The message says Component because Thrower does not declare a type name of its own with
  // ENG_TYPE.
  EXPECT_TRUE(log.Contains("OnUpdate of Component on 'Bad' failed: boom"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "r.update"), lines.end());
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* object = Make("A");
  auto* child = Make("B", object);
  auto* component = child->AddComponent<eng::Component>();
  // One Ref for each level, to show that the child and its component die together with the object
  // above them.
  eng::Ref<eng::SceneObject> objectRef(object), childRef(child);
  eng::Ref<eng::Component> componentRef(component);

  eng::Destroy(object);
  EXPECT_TRUE(objectRef); // still reachable during this frame
  RunFrames(1);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(scene->roots().empty());
}

TEST_F(EngineTest, DestroyImmediateOfAComponentKeepsItsObject) {
  auto* object = Make("A");
  auto* component = object->AddComponent<eng::Component>();
  eng::Ref<eng::Component> ref(component);
  eng::DestroyImmediate(component);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(object->components().empty());
  eng::DestroyImmediate(static_cast<eng::Component*>(nullptr)); // null is ignored
}

TEST_F(EngineTest, DestroyingTwiceInOneFrameIsHarmless) {
  auto* object = Make("A");
  eng::Destroy(object);
  eng::Destroy(object);
  RunFrames(1);
  EXPECT_TRUE(scene->roots().empty());
}

// Objects made or woken while their tree is torn down are never left in the update list.
TEST_F(LifecycleTest, ObjectsMadeOrWokenWhileATreeDiesAreNeverLeftRunning) {
  auto* root = Make("Root");
  auto* builder = eng::SceneObject::Create("Child", root)->AddComponent<Builder>();
  builder->sleeper = eng::SceneObject::Create("Sleeper", root); // after the builder: not yet torn down when woken
  builder->sleeper->AddComponent<Recorder>()->label = "sleeper";
  builder->sleeper->SetActive(false);
  RunFrames(1);
  // Tearing down Root reaches Child first, whose Builder creates Late and wakes Sleeper in the
  // middle of the work. Both must be gone with the tree, and Late must never have been enabled.
  eng::DestroyImmediate(root);
  RunFrames(2); // a live component left behind would be updated after being freed
  EXPECT_TRUE(scene->roots().empty());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "late.enable"), 0);
}

TEST_F(EngineTest, ReparentingKeepsWorldPositionAndRefusesCycles) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->transform().localPosition = {10, 0, 0};
  b->transform().localPosition = {1, 2, 3};
  b->SetParent(a);
  // The world position is kept, so the local one becomes the difference from the new parent: 1 -
  // 10 = -9. The y value stays 2 because the parent sits at 0 on that axis.
  EXPECT_NEAR(b->transform().localPosition.x, -9.0f, 1e-5f);
  EXPECT_NEAR(b->transform().position().y, 2.0f, 1e-5f);
  // B already lies below A, so this would close a loop. It is refused with a log line and A
  // remains a root.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(log.Contains("cannot become a child of itself"));
  EXPECT_EQ(a->Find("B"), b);
  // A slash steps down one level; a missing step gives null.
  EXPECT_EQ(a->Find("B/C"), nullptr);
}

TEST_F(EngineTest, FindObjectsSkipInactiveUnlessAsked) {
  struct Marker : eng::Component {};
  Make("A")->AddComponent<Marker>();
  auto* hidden = Make("B");
  hidden->AddComponent<Marker>();
  hidden->SetActive(false);
  EXPECT_EQ(eng::FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<Marker>(true).size(), 2u);
  EXPECT_NE(eng::FindObjectOfType<Marker>(), nullptr);
}

TEST_F(EngineTest, QuitPausesTheApplicationFirst) {
  struct Listener : eng::Component {
    std::vector<std::string>* out = nullptr;
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { out->push_back("quit"); }
  };
  std::vector<std::string> heard;
  Make("A")->AddComponent<Listener>()->out = &heard;
  // No frame is run here: both callbacks are heard, pause before quit, by the time this returns.
  engine.Quit();
  EXPECT_EQ(heard, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_TRUE(engine.quitRequested());
}

// A hook may add hooks, which run from the next frame on, and remove
// hooks, which run no more, the one running included.
TEST_F(EngineTest, HooksAddedOrRemovedByAHookTakeEffectAfterIt) {
  std::vector<std::string> ran;
  // Hook ids, declared ahead because the lambdas use them by reference. Zero in added means that
  // the extra hook has not been added yet.
  int second = 0, added = 0;
  const int first = engine.AddHook(eng::Phase::Late, [&] {
    ran.push_back("first");
    if (added) return;
    engine.RemoveHook(second);
    added = engine.AddHook(eng::Phase::Late, [&] { ran.push_back("added"); });
  });
  second = engine.AddHook(eng::Phase::Late, [&] { ran.push_back("second"); });
  engine.AddHook(eng::Phase::Late, [&] {
    ran.push_back("third");
    engine.RemoveHook(first);
  });
  // In the first frame, first runs, removes second before its turn and adds a hook that must wait;
  // third then runs and removes first. The second frame therefore runs third and then added, the
  // newest being last.
  RunFrames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "third", "added"}));
}

namespace {
struct FirstModule {
  explicit FirstModule(eng::Engine&) {}
};
struct SecondModule {
  // Asking for FirstModule here finishes its construction before this constructor ends, so it
  // counts as the earlier of the two and must outlive this one.
  explicit SecondModule(eng::Engine& e) : engine(e) { e.Module<FirstModule>(); }
  // Looks the other module up while the engine is being destroyed. The answer goes through a
  // static pointer to the test's variable, since this object no longer exists when the test checks
  // it.
  ~SecondModule() { *sawFirst = engine.FindModule<FirstModule>() != nullptr; }
  eng::Engine& engine;
  static inline bool* sawFirst = nullptr;
};
} // namespace

TEST(EngineModules, DieInReverseOrderWhileEarlierOnesStillExist) {
  bool sawFirst = false;
  SecondModule::sawFirst = &sawFirst;
  {
    eng::Engine engine(testing_support::TestConfig());
    engine.Module<SecondModule>();
    EXPECT_NE(engine.FindModule<FirstModule>(), nullptr);
  }
  EXPECT_TRUE(sawFirst);
}
