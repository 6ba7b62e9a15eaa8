/*
 * Drives the scene service through loads, reloads and unloads, and checks which scenes are open,
 * how they are stacked and what survives a reload. The fixture prepares the build list, the
 * settings and the save service first; Start then adds the scene service, which opens the
 * permanent and initial scenes by itself. The stack is listed from the bottom up, and loading at
 * an index closes the scenes from the top down to that index before the new one goes on top. Scene
 * changes take several frames, so tests let them settle before they look at the stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/BaseService.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/levels/SceneLevel.h"
#include "game/levels/SceneLevelController.h"
#include "game/ui/FadePanelExtension.h"
#include "game/ui/LoadingSpotlight.h"
#include "game/ui/PanelService.h"

namespace {

// A game-scene service that counts reloads in the save table.
class ReloadCounterService : public game::BaseService<ReloadCounterService> {
public:
  ENG_TYPE(ReloadCounterService)
  int value = 0;
  SAVED_AS("Pelno.Test.ReloadCounter", value);
  // Static because it has to count across instances: a reload destroys one service and creates
  // another.
  static inline int initializations = 0;
  void Initialize() override { ++initializations; }
};
ENG_REFLECT(ReloadCounterService, eng::Component) {}

std::string Path(const char* name) { return std::string("ui/game/scenes/") + name + ".json"; }

class SceneServiceTest : public game_tests::CoreTest {
protected:
  SceneServiceTest() {
    std::vector<std::string> build;
    for (const char* s : {"Permanent", "Initial", "Game", "Meta", "Character", "Room", "Level"})
      build.push_back(Path(s));
    // The service refuses scenes missing from this list, so each scene a test wants to open has to
    // be in it.
    engine.scenes().SetBuildList(build);
    auto settings = std::make_shared<game::PelnoSettings>();
    settings->permanentScenes = {Path("Permanent")};
    settings->initialScene = Path("Initial");
    settings->gameScene = Path("Game");
    settings->metaScene = Path("Meta");
    settings->characterScene = Path("Character");
    // The settings are in place before the services are added, since the scene service reads the
    // scene paths when it starts.
    game::Pelno::SetSettings(settings);
    Add<game::Pelno>();
    // Added outside the scenes under test, so its table outlives a reload of the Game scene.
    Add<game::SaveService>();
    // The counter is static and would otherwise carry over from an earlier test.
    ReloadCounterService::initializations = 0;
  }

  // Returns once start-up has settled. A test that needs to watch the first frames adds the
  // service itself instead.
  game::SceneService* Start() {
    service = Add<game::SceneService>();
    Settle();
    return service;
  }
  void Settle() { RunFor(1.0); }
  // Waits for the load to finish, so a test that wants two requests to overlap calls LoadScene
  // directly.
  void Load(const char* name, int index) {
    service->LoadScene(Path(name), index, false, true);
    Settle();
  }
  std::vector<std::string> Stack(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(Path(n));
    return out;
  }
  bool Open(const char* name) { return service->IsSceneOpen(Path(name)); }

  game::SceneService* service = nullptr;
};

TEST_F(SceneServiceTest, StartUpLoadsPermanentScenesOutsideTheStackAndTheInitialSceneAtTheBottom) {
  Start();
  // The permanent scene is open but not on the stack. Index 0 therefore means the initial scene,
  // and no load at an index can close the permanent one.
  EXPECT_TRUE(Open("Permanent"));
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial"}));
  EXPECT_EQ(engine.scenes().activeScene(), engine.scenes().GetScene(Path("Initial")));
  EXPECT_TRUE(service->ShouldLoadMetaScene());
}

struct StackCase {
  const char* name;
  // The name "keep" is no scene: it marks the moment at which keepCharacterScene is passed to the
  // service, and its index is ignored.
  std::vector<std::pair<const char*, int>> loads; // after start-up, in order
  bool keepCharacterScene;
  std::vector<const char*> expected;
  std::vector<const char*> closed;
};

class SceneStackTest : public SceneServiceTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(SceneStackTest, LoadingAtAnIndexUnloadsFromTheTopDownToIt) {
  const StackCase& c = GetParam();
  Start();
  for (const auto& [scene, index] : c.loads) {
    if (std::string(scene) == "keep") service->KeepCharacterScene(c.keepCharacterScene);
    else Load(scene, index);
  }
  std::vector<std::string> expected;
  for (const char* n : c.expected) expected.push_back(Path(n));
  EXPECT_EQ(service->ActiveScenes(), expected);
  for (const char* n : c.expected) EXPECT_TRUE(Open(n)) << n;
  for (const char* n : c.closed) EXPECT_FALSE(Open(n)) << n;
}

// In the second case Meta at 1 and Room at 5 give Initial, Meta, Room, since an index past the top
// simply appends. Level at 1 then closes Room and Meta and lands above Initial. In the last two
// cases the stack is Initial, Character, Meta when Level is loaded at 1, and the keep flag alone
// decides whether Character is closed along with Meta.
INSTANTIATE_TEST_SUITE_P(
    Rules, SceneStackTest,
    ::testing::Values(
        StackCase{"IndexAtOrPastTheTopAppends", {{"Meta", 1}, {"Room", 5}}, false, {"Initial", "Meta", "Room"}, {}},
        StackCase{"IndexOneReplacesAllButTheBottom",
                  {{"Meta", 1}, {"Room", 5}, {"Level", 1}},
                  false,
                  {"Initial", "Level"},
                  {"Meta", "Room"}},
        StackCase{"IndexZeroReplacesTheWholeStack", {{"Meta", 1}, {"Game", 0}}, false, {"Game"}, {"Initial", "Meta"}},
        StackCase{"KeptCharacterSceneStaysBelowTheNewScene",
                  {{"Character", 1}, {"Meta", 2}, {"keep", 0}, {"Level", 1}},
                  true,
                  {"Initial", "Character", "Level"},
                  {"Meta"}},
        StackCase{"CharacterSceneGoesWhenNotKept",
                  {{"Character", 1}, {"Meta", 2}, {"keep", 0}, {"Level", 1}},
                  false,
                  {"Initial", "Level"},
                  {"Meta", "Character"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneServiceTest, SceneAtTheIndexNoLongerOpenSkipsTheUnloading) {
  Start();
  Load("Meta", 1);
  // Closes the scene through the engine, without the service, so the service's stack still lists
  // Meta.
  engine.scenes().UnloadSceneAsync(Path("Meta"));
  Settle();
  Load("Room", 1);
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial", "Meta", "Room"}));
  EXPECT_TRUE(Open("Initial"));
}

TEST_F(SceneServiceTest, SceneOutsideTheBuildListIsRefused) {
  Start();
  // Index 0 would clear the whole stack. The path is checked before anything is unloaded, so the
  // refused request leaves Initial open.
  service->LoadScene("scenes/Nowhere.json", 0, true, true);
  Settle();
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "scenes/Nowhere.json is not a valid scene!"));
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial"}));
  EXPECT_TRUE(Open("Initial"));
}

TEST_F(SceneServiceTest, SecondRequestForALoadingSceneIsDropped) {
  Start();
  const std::string meta = Path("Meta");
  service->LoadScene(meta, 1, false, true);
  service->LoadScene(meta, 1, false, true); // refused at the request
  Settle();
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial", "Meta"}));

  log.Clear();
  Load("Room", 2);
  // The stack is Initial, Meta, Room here, so this request has two scenes to unload before it can
  // load. The second request finds nothing left above Initial and starts loading first. When the
  // first one is done unloading, it finds the scene already loading and is refused.
  service->LoadScene(Path("Level"), 1, false, true); // waits for two unloads
  service->LoadScene(Path("Level"), 1, false, true); // nothing to unload now: starts loading
  Settle();
  int refused = 0;
  // The comparison adds 1 for each line whose whole text matches.
  for (const auto& line : log.Lines()) refused += line.text == Path("Level") + " is already loading!";
  EXPECT_EQ(refused, 1); // the first request, after its unloading step
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial", "Level"}));
}

TEST_F(SceneServiceTest, AReloadWhileASceneIsOnItsWayUnloadsItToo) {
  // The game scene opens the room's scene as it starts; a reload that comes
  // before the room has arrived must not leave that copy behind.
  Start();
  Load("Game", 0);
  // No settling in between: the character scene must still be loading when the reload is
  // requested.
  service->LoadScene(Path("Character"), 1, false, true);
  service->LoadScene(Path("Game"), 0, false, true);
  Settle();
  EXPECT_EQ(service->ActiveScenes(), Stack({"Game"}));
  EXPECT_FALSE(Open("Character"));
}

TEST_F(SceneServiceTest, GameSceneNotificationsComeBeforeTheGeneralOnes) {
  Start();
  std::vector<std::string> heard;
  // Each entry names the event it came from: "game" or "any" for the narrow and the general one,
  // plus for loaded, minus for unloaded.
  service->OnGameSceneLoaded.Subscribe([&](eng::Scene& s) { heard.push_back("game+" + s.name()); });
  service->OnSceneLoaded.Subscribe([&](eng::Scene& s) { heard.push_back("any+" + s.name()); });
  service->OnGameSceneUnLoaded.Subscribe([&](eng::Scene& s) { heard.push_back("game-" + s.name()); });
  service->OnSceneUnLoaded.Subscribe([&](eng::Scene& s) { heard.push_back("any-" + s.name()); });
  Load("Game", 0);
  Load("Meta", 0);
  // Initial and Meta are not the game scene, so only the general events report them. Each unload
  // is heard before the load that replaces it.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"any-Initial", "game+Game", "any+Game", "game-Game", "any-Game", "any+Meta"}));
}

TEST_F(SceneServiceTest, GameSceneReloadRecreatesServicesWithTheirSavedValues) {
  Start();
  Load("Game", 0);
  auto* first = game::Pelno::GetService<ReloadCounterService>();
  ASSERT_NE(first, nullptr);
  first->value = 7;
  // The id is kept because the first service is about to be destroyed. Comparing pointers would
  // not do, since the new service may get the same address.
  const auto firstId = first->InstanceId();

  auto& pool = eng::ObjectPool::Get();
  eng::SceneObject* original = engine.scenes().activeScene()->CreateObject("Pooled");
  pool.Spawn(*original, nullptr);
  service->LoadGameScene(false);
  // Checked before any frame runs: the pooled objects have to go back within the call itself,
  // ahead of the unloading.
  EXPECT_EQ(pool.SpawnedCount(), 0u); // everything pooled went back first
  Settle();

  auto* second = game::Pelno::GetService<ReloadCounterService>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->InstanceId(), firstId);
  EXPECT_EQ(second->value, 7);
  // One initialization per load of the Game scene, which brings its own copy of the service each
  // time.
  EXPECT_EQ(ReloadCounterService::initializations, 2);
  EXPECT_EQ(service->ActiveScenes(), Stack({"Game"}));
}

TEST_F(SceneServiceTest, MetaSceneLoadsAboveTheBottomOrThroughAGameReload) {
  Start();
  service->LoadMetaScene(false);
  Settle();
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial", "Meta"}));

  service->SetShouldLoadMetaScene(false);
  // Asking for a reload sets the flag back to true and loads the Game scene. The meta scene is not
  // on the stack afterwards; the flag is left for the level service to act on.
  service->LoadMetaScene(true);
  Settle();
  EXPECT_TRUE(service->ShouldLoadMetaScene());
  EXPECT_EQ(service->ActiveScenes(), Stack({"Game"}));
}

TEST_F(SceneServiceTest, LoadingPanelAppearsOnlyAfterTheThirdFrameAndCoversTheLoad) {
  eng::SceneObject* ui = Make("UI");
  ui->AddComponent<eng::Canvas>();
  ui->AddComponent<game::PanelService>();
  eng::SceneObject* panelObject = Make("Loading", ui);
  // The object stays inactive while its parts are added, so none of them starts before the others
  // are there.
  panelObject->SetActive(false);
  panelObject->AddComponent<eng::CanvasGroup>();
  panelObject->AddComponent<game::FadePanelExtension>();
  auto* panel = panelObject->AddComponent<game::LoadingSpotlight>();
  panelObject->SetActive(true);

  // Start is not used here, because its settling would run far past the frames this test looks at.
  service = Add<game::SceneService>();
  RunFrames(4); // the fourth frame still sees only three rendered
  EXPECT_FALSE(panel->IsAppearing());
  EXPECT_TRUE(service->LoadingScenes().empty());
  RunFrames(1);
  EXPECT_TRUE(panel->IsAppearing());
  EXPECT_TRUE(service->ActiveScenes().empty()); // the load waits for the panel to cover the screen
  // Checks every frame until the panel covers the screen, so a scene that opened early could not
  // slip by between two looks.
  while (!panel->IsVisible()) {
    EXPECT_FALSE(Open("Initial"));
    RunFrames(1);
  }
  Settle();
  EXPECT_TRUE(Open("Initial"));
  EXPECT_FALSE(panel->IsVisible());
}

// The level service puts the meta scene above the game scene unless told
// not to; a scene level then takes the meta scene's place, and leaving it
// reloads the game scene.
TEST_F(SceneServiceTest, LevelServiceOpensTheMetaSceneAndSceneLevelsReplaceIt) {
  Start();
  auto* object = Make("Levels");
  object->SetActive(false);
  auto* levels = object->AddComponent<game::LevelService>();
  auto* controller = object->CreateChild("Scene Levels")->AddComponent<game::SceneLevelController>();
  object->SetActive(true);
  Settle();
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial", "Meta"}));

  // The controller is given a pointer to this local, so it has to stay alive until the level has
  // been unloaded.
  game::SceneLevel level;
  level.id = "level";
  level.scene = Path("Level");
  controller->Initialize(&level);
  controller->LoadLevel();
  Settle();
  // The level was loaded at the meta scene's place on the stack, so Initial below it is untouched.
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial", "Level"}));
  EXPECT_TRUE(levels->IsLevelReady());
  EXPECT_EQ(controller->currentLevelRef, Path("Level"));

  controller->UnloadLevel();
  Settle();
  // Leaving the level does not bring back Initial and Meta: the reload of the Game scene replaces
  // the whole stack.
  EXPECT_EQ(service->ActiveScenes(), Stack({"Game"}));
  EXPECT_FALSE(levels->IsLevelReady());
}

TEST_F(SceneServiceTest, LevelServiceLeavesTheMetaSceneClosedWhenTold) {
  Start();
  // The flag is set before the level service is added, because that service acts on it as it
  // starts.
  service->SetShouldLoadMetaScene(false);
  Add<game::LevelService>();
  Settle();
  EXPECT_EQ(service->ActiveScenes(), Stack({"Initial"}));
}

} // namespace
