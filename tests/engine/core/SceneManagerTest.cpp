/*
 * Drives the scene manager through loading, unloading and failure, and checks which scenes are
 * open, which objects live and which events were raised. Async operations advance only while
 * frames run, so the tests call RunFrames until the operation reports that it is done, with a cap
 * of 600 frames that turns a stuck load into a failure instead of a hang. A scene must be in the
 * build list before it can be loaded, which the fixture sees to.
 */
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using testing_support::EngineTest;

namespace {

class SceneManagerTest : public EngineTest {
protected:
  SceneManagerTest() {
    // EXPECT is used because a fatal ASSERT returns from its function and does not compile in a
    // constructor.
    EXPECT_TRUE(engine.scenes().LoadBuildList("core/build.json"));
    loaded = engine.scenes().sceneLoaded.Subscribe([this](eng::Scene& s) { events.push_back("loaded " + s.name()); });
    unloaded =
        engine.scenes().sceneUnloaded.Subscribe([this](eng::Scene& s) { events.push_back("unloaded " + s.name()); });
  }
  std::vector<std::string> events;
  // Declared after events, so they are destroyed before it and disconnect while the list they
  // write to still exists.
  eng::ScopedConnection loaded, unloaded;
};

} // namespace

// A scene is known by its full path or by its file name without the extension. The file name with
// the extension is neither, so "Small.json" is refused.
TEST_F(SceneManagerTest, ValidityByPathOrFileName) {
  auto& scenes = engine.scenes();
  EXPECT_TRUE(scenes.IsValid("core/scenes/Small.json"));
  EXPECT_TRUE(scenes.IsValid("Small"));
  EXPECT_FALSE(scenes.IsValid("Small.json"));
  EXPECT_FALSE(scenes.IsValid("core/scenes/Other.json"));
}

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrameAndActivates) {
  auto op = engine.scenes().LoadSceneAsync("Small");
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(engine.scenes().IsOpen("Small"));
  int frames = 0;
  while (!op->isDone() && frames < 600) {
    RunFrames(1);
    ++frames;
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_GE(frames, 1);
  EXPECT_TRUE(engine.scenes().IsOpen("core/scenes/Small.json"));
  EXPECT_EQ(events, std::vector<std::string>{"loaded Small"});
  eng::Scene* small = engine.scenes().GetScene("Small");
  ASSERT_EQ(small->roots().size(), 2u);
  eng::SceneObject* root = small->roots()[0].get();
  EXPECT_EQ(root->transform().localPosition, glm::vec3(1, 2, 3));
  EXPECT_FALSE(root->Find("Child")->activeSelf());
}

TEST_F(SceneManagerTest, LargeSceneIsBuiltOverSeveralFrames) {
  // Write a scene with more objects than one frame's budget.
  const std::string dir = std::string(STREAMER_TEST_DATA_DIR) + "/core/generated";
  std::filesystem::create_directories(dir);
  eng::Json objects = eng::Json::array();
  // Three frames' worth of objects, so building them has to spread over at least three frames, as
  // checked below.
  for (int i = 0; i < eng::SceneManager::kObjectsPerFrame * 3; ++i)
    objects.push_back({{"name", "O" + std::to_string(i)}});
  std::ofstream(dir + "/Large.json") << objects.dump();
  // The new file is not in the list that the fixture loaded, and could not be loaded without this.
  engine.scenes().SetBuildList({"core/generated/Large.json"});

  auto op = engine.scenes().LoadSceneAsync("Large");
  int frames = 0;
  float lastProgress = 0;
  while (!op->isDone() && frames < 600) {
    RunFrames(1);
    EXPECT_GE(op->progress(), lastProgress);
    lastProgress = op->progress();
    ++frames;
  }
  EXPECT_GE(frames, 3);
  EXPECT_EQ(engine.scenes().GetScene("Large")->roots().size(),
            static_cast<size_t>(eng::SceneManager::kObjectsPerFrame * 3));
}

TEST_F(SceneManagerTest, UnloadDestroysObjectsAndRaisesUnloaded) {
  engine.scenes().LoadScene("Small");
  RunFrames(1);
  // A Ref turns empty when its object is destroyed, where a raw pointer would dangle.
  eng::Ref<eng::SceneObject> root(engine.scenes().GetScene("Small")->roots()[0].get());
  auto op = engine.scenes().UnloadSceneAsync("Small");
  RunFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(root);
  EXPECT_FALSE(engine.scenes().IsOpen("Small"));
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Small", "unloaded Small"}));
}

TEST_F(SceneManagerTest, FailedLoadsLogAndLeaveNoScene) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  // The first two scenes are in the build list and fail on their files; the third is refused by
  // name.
  const Case cases[] = {
      {"Broken", "core/scenes/Broken.json: error: not valid JSON"},
      {"Missing", "core/scenes/Missing.json: error: cannot open the file"},
      {"NotInBuild", "Scene 'NotInBuild' is not in the build list and cannot be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto op = engine.scenes().LoadSceneAsync(c.scene);
    for (int i = 0; i < 600 && !op->isDone(); ++i) RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains(c.expected));
    EXPECT_EQ(engine.scenes().GetScene(c.scene), nullptr);
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveUnload) {
  engine.scenes().LoadScene("Small");
  RunFrames(1);
  // Must be fetched before the object moves, since it then belongs to the persistent scene and no
  // longer to Small's roots.
  eng::SceneObject* keeper = engine.scenes().GetScene("Small")->roots()[1].get();
  engine.scenes().DontDestroyOnLoad(keeper);
  eng::Ref<eng::SceneObject> ref(keeper);
  engine.scenes().UnloadSceneAsync("Small");
  RunFrames(1);
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->scene(), &engine.scenes().persistentScene());
}

TEST_F(SceneManagerTest, RoutineAwaitsALoad) {
  struct Host : eng::Component {};
  auto* host = Make("Host")->AddComponent<Host>();
  bool after = false;
  // The flag is passed as a parameter because parameters are copied into the coroutine's frame,
  // while captures would stay in the lambda object.
  auto routine = [](bool* flag) -> eng::Routine {
    auto op = eng::Engine::Current().scenes().LoadSceneAsync("Small");
    // Suspends until the load is finished, so the scene is already open on the next line.
    co_await op;
    *flag = eng::Engine::Current().scenes().IsOpen("Small");
  };
  host->StartRoutine(routine(&after));
  for (int i = 0; i < 600 && !after; ++i) RunFrames(1);
  EXPECT_TRUE(after);
}
