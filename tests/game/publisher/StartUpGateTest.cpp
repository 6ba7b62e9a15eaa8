/*
 * Drives the start-up handler through its gates, which pass in the order version check, consent
 * answer, renderer warm-up, then loading the first scene and unloading the boot scene. Some tests
 * boot through the boot scene file and others add the handler to a bare object after filling in
 * the settings by hand. What the handler does is observed through the facade's static events and
 * its own flags, so listeners are hooked up before the step that raises them. The last test builds
 * its own engine on the real content folder.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "PublisherTest.h"
#include "engine/core/Time.h"
#include "engine/render/model/RenderWorld.h"
#include "game/core/SaveService.h"
#include "game/publisher/PelnoFrameworkHandler.h"
#include "support/TestFolder.h"

namespace {

using game::PelnoFramework;
using game::PelnoFrameworkHandler;

class StartUpGateTest : public publisher_test::PublisherTest {
protected:
  // The build list is what lets the tests load and look up these scenes by bare name instead of by
  // path.
  StartUpGateTest() { engine.scenes().SetBuildList({"publisher/PelnoMainScene.json", "publisher/FirstScene.json"}); }
  // One frame is stepped after the load, so that the handler in the boot scene exists when
  // Instance() is read. Listeners for the early events must subscribe before this call.
  PelnoFrameworkHandler* Boot() {
    engine.scenes().LoadScene("PelnoMainScene");
    RunFrames(1);
    return PelnoFrameworkHandler::Instance();
  }
  // Scene files are read on a worker thread, so stepping frames alone may
  // outrun it: step with a real-time bound.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(5)) {
    // The condition is tested before the first frame, so one that already holds steps nothing. A
    // false return means that the bound ran out, which callers must assert on before reading later
    // state.
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(StartUpGateTest, LoadsTheFirstSceneThenUnloadsTheBootScene) {
  // The answer is given before the handler exists, so the consent gate has nothing to wait for and
  // the test sees only the loading.
  PelnoFramework::AnswerConsent(true);
  std::vector<float> progress;
  int sceneLoads = 0;
  std::int64_t loadedFrame = -1, unloadedFrame = -1;
  auto a = PelnoFramework::OnLoadingProgress().Subscribe([&](float p) { progress.push_back(p); });
  auto b = PelnoFramework::OnSceneLoading().Subscribe([&](auto) { ++sceneLoads; });
  // The name filter matters because the list holds two scenes and only the moment the first scene
  // arrives counts for the frame distance below.
  auto c = engine.scenes().sceneLoaded.Subscribe([&](eng::Scene& s) {
    if (s.name() == "FirstScene") loadedFrame = eng::Time::frameCount();
  });
  auto d = engine.scenes().sceneUnloaded.Subscribe([&](eng::Scene& s) {
    if (s.name() == "PelnoMainScene") unloadedFrame = eng::Time::frameCount();
  });

  PelnoFrameworkHandler* handler = Boot();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 5) << "the scene's settings asset is installed";
  ASSERT_TRUE(RunUntil([&] { return handler->ready(); }));
  RunFrames(2);

  EXPECT_TRUE(engine.scenes().IsOpen("FirstScene"));
  EXPECT_FALSE(engine.scenes().IsOpen("PelnoMainScene"));
  EXPECT_EQ(PelnoFrameworkHandler::Instance(), handler) << "the handler survives the unload";
  // The reports are compared in order and do not rise, 0.2 and then 0.1 twice, so a listener
  // cannot take them for a running total.
  EXPECT_EQ(progress, (std::vector<float>{0.2f, 0.1f, 0.1f}));
  EXPECT_EQ(sceneLoads, 1);
  // The distance is a lower bound: the boot scene must stay for at least this many frames after
  // the first scene has loaded, and may stay longer.
  EXPECT_GE(unloadedFrame - loadedFrame, PelnoFrameworkHandler::kFramesAfterLoad);
  EXPECT_FALSE(PelnoFrameworkHandler::FirstRunTimestamp().empty());
  // The lambdas hold references to locals of this test, while the events outlive it, so each
  // connection has to be cut before returning.
  for (auto* conn : {&a, &b, &c, &d}) conn->Disconnect();
}

TEST_F(StartUpGateTest, ASecondHandlerDestroysItselfAndTheFirstCarriesOn) {
  PelnoFramework::AnswerConsent(true);
  PelnoFrameworkHandler* first = Boot();
  auto* second = Make("Copy")->AddComponent<PelnoFrameworkHandler>();
  // The raw pointer would dangle once the copy is destroyed; the Ref turns false instead and can
  // be tested after the frame.
  eng::Ref<PelnoFrameworkHandler> secondRef(second);
  // No frame has run since the component was added, so the warning must come from within
  // AddComponent. The destruction itself is checked only after the next frame.
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning,
                      "Another instance of PelnoFrameworkHandler is already exist! Destroying self..."));
  RunFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(PelnoFrameworkHandler::Instance(), first);
  EXPECT_TRUE(RunUntil([&] { return first->ready(); }));
}

TEST_F(StartUpGateTest, TheFirstSceneWaitsWhileTheRendererReadiesItsPrograms) {
  PelnoFramework::AnswerConsent(true);
  auto& world = engine.Module<eng::RenderWorld>();
  // Holding this flag blocks the gate after consent: consentDone() turns true within the 30
  // frames, yet the first scene is not even known to the scene list until the flag drops.
  world.warmingUp = true;
  PelnoFrameworkHandler* handler = Boot();
  RunFrames(30);
  EXPECT_TRUE(handler->consentDone());
  EXPECT_FALSE(engine.scenes().GetScene("FirstScene")) << "not loaded behind the loading screen yet";
  EXPECT_TRUE(engine.scenes().IsOpen("PelnoMainScene"));
  world.warmingUp = false;
  EXPECT_TRUE(RunUntil([&] { return handler->ready(); }));
  EXPECT_TRUE(engine.scenes().IsOpen("FirstScene"));
}

TEST_F(StartUpGateTest, AnOlderBuildShowsTheUpdatePromptAndNeverStarts) {
  // By pieces 1.10 is newer than 1.9.5, since 10 is greater than 9, although it sorts earlier as
  // plain text. The pair would miss the prompt if versions were compared as strings.
  settings().latestAppVersion = "1.10";
  settings().appVersion = "1.9.5";
  settings().SceneToLoadOnReady = "publisher/FirstScene.json";
  PelnoFramework::AnswerConsent(true);
  std::vector<std::string> prompts;
  auto conn = PelnoFramework::OnUpdateRequired().Subscribe([&](std::string v) { prompts.push_back(v); });
  auto* handler = Make("Publisher")->AddComponent<PelnoFrameworkHandler>();
  RunFor(2);
  EXPECT_TRUE(handler->updateRequired());
  EXPECT_EQ(prompts, (std::vector<std::string>{"1.10"}));
  // Consent was answered beforehand, so a false value here shows that the version check stops the
  // handler before it reaches the consent gate.
  EXPECT_FALSE(handler->consentDone());
  EXPECT_FALSE(engine.scenes().GetScene("FirstScene"));
  conn.Disconnect();
}

TEST_F(StartUpGateTest, TheGateWaitsForTheConsentAnswerAndKeepsIt) {
  settings().SceneToLoadOnReady = "publisher/FirstScene.json";
  int asked = 0;
  // Having a listener is what makes the gate wait. Without one, as in the next test, the handler
  // goes on by itself and stores no answer.
  auto conn = PelnoFramework::OnConsentRequested().Subscribe([&] { ++asked; });
  auto* handler = Make("Publisher")->AddComponent<PelnoFrameworkHandler>();
  RunFor(1);
  // A whole second passes with the question open, so a count of one also shows that it is not
  // asked again each frame.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(handler->consentDone());
  EXPECT_FALSE(engine.scenes().GetScene("FirstScene"));
  PelnoFramework::AnswerConsent(true);
  ASSERT_TRUE(RunUntil([&] { return handler->ready(); }));
  EXPECT_TRUE(PelnoFramework::HasConsent());
  EXPECT_TRUE(FileExists("pelno_consent.json"));
  conn.Disconnect();
}

TEST_F(StartUpGateTest, WithNoPromptHookedAnalyticsStayOffAndTheGameStarts) {
  settings().SceneToLoadOnReady = "publisher/FirstScene.json";
  auto* handler = Make("Publisher")->AddComponent<PelnoFrameworkHandler>();
  ASSERT_TRUE(RunUntil([&] { return handler->ready(); }));
  EXPECT_FALSE(PelnoFramework::HasConsent());
  EXPECT_FALSE(PelnoFramework::HasConsentAnswer()) << "the question is asked again next run";
}

TEST_F(StartUpGateTest, PauseAndResumeReachTheFacade) {
  // Even a refusal is an answer, so no consent question is left open while the pause is tested.
  PelnoFramework::AnswerConsent(false);
  Make("Publisher")->AddComponent<PelnoFrameworkHandler>();
  int paused = 0, resumed = 0;
  auto a = PelnoFramework::OnApplicationPaused().Subscribe([&] { ++paused; });
  auto b = PelnoFramework::OnApplicationResumed().Subscribe([&] { ++resumed; });
  engine.SetApplicationPaused(true);
  RunFrames(1);
  engine.SetApplicationPaused(false);
  RunFrames(1);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(resumed, 1);
  a.Disconnect();
  b.Disconnect();
}

} // namespace

namespace {

// The shipped boot scene, with the shipped settings, hands over to the
// shipped first scene.
TEST(ShippedBootScene, HandsOverToThePermanentScene) {
  eng::LogCapture log;
  const bool console = eng::Log::ConsoleEnabled();
  eng::Log::SetConsoleEnabled(false);
  game::PelnoFramework::SetDataFolder("");                                    // no publisher data folder
  const auto saveFolder = testing_support::FreshTestFolder("streamer_boot_"); // never the player's own save
  game::SaveService::SetDataFolder(saveFolder.string());
  {
    // The engine lives in an inner block so that it is gone before the save folder is reset and
    // deleted below.
    eng::Engine engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
    eng::Random::InitState(12345);
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    game::PelnoFramework::AnswerConsent(false); // no publisher data folder: kept for this run only
    engine.scenes().LoadScene("PelnoMainScene");
    engine.RunFrames(1);
    auto* handler = game::PelnoFrameworkHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(game::PelnoFramework::Settings().SceneToLoadOnReady, "scenes/Permanent.json");
    // The loop ends as soon as the handler is ready and gives up after 600 frames; the check after
    // it tells the two apart.
    for (int i = 0; i < 600 && !handler->ready(); ++i) engine.RunFrames(1);
    EXPECT_TRUE(handler->ready());
    EXPECT_TRUE(engine.scenes().IsOpen("Permanent"));
    EXPECT_FALSE(engine.scenes().IsOpen("PelnoMainScene"));
  }
  game::SaveService::SetDataFolder("");
  std::filesystem::remove_all(saveFolder);
  eng::Log::SetConsoleEnabled(console);
}

} // namespace
