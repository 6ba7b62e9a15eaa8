/*
 * Exercises the Pelno registry: how services register, find each other during start-up, are turned
 * away or removed, and what they do once the registry is gone. AlphaService and BetaService look
 * each other up in Initialize and note each hook in a shared journal, so tests can compare the
 * exact order of calls. Each test that adds one of them adds SaveService before it, because
 * loading and saving go through that service. The last tests cover the singleton's own life and
 * the loading of the settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "game/core/BaseService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"

using game::Pelno;

namespace {

// Points at the running fixture's lines. While it is null, Note() drops its text, so hooks may run
// outside a test's life.
std::vector<std::string>* journal = nullptr;
void Note(std::string line) {
  if (journal) journal->push_back(std::move(line));
}

// Two services whose start-up reads the other's saved state.
class AlphaService;
class BetaService;

class AlphaService : public game::BaseService<AlphaService> {
public:
  ENG_TYPE(AlphaService)
  int value = 1;
  SAVED_AS("Pelno.Test.Alpha", value);
  // Stays -1 if the lookup finds nothing. A 2 would mean BetaService was found before its saved
  // value was loaded.
  int seenBeta = -1;
  void SetDefaults() override { Note("alpha.defaults"); }
  void Initialize() override;
  void DeInitialize() override { Note("alpha.deinit"); }
};

class BetaService : public game::BaseService<BetaService> {
public:
  ENG_TYPE(BetaService)
  int value = 2;
  SAVED_AS("Pelno.Test.Beta", value);
  int seenAlpha = -1;
  void SetDefaults() override { Note("beta.defaults"); }
  void Initialize() override;
  void DeInitialize() override { Note("beta.deinit"); }
};

// Both bodies stand below the two classes because each reads a field of the other, which needs the
// complete type.
void AlphaService::Initialize() {
  Note("alpha.init");
  // If BetaService is not registered yet, this call registers it, and its Initialize asks for
  // AlphaService in turn. That inner lookup must find this service with its saved value in place,
  // so registering and loading both have to come before Initialize.
  if (auto* beta = Pelno::GetService<BetaService>()) seenBeta = beta->value;
}
void BetaService::Initialize() {
  Note("beta.init");
  if (auto* alpha = Pelno::GetService<AlphaService>()) seenAlpha = alpha->value;
}

ENG_REFLECT(AlphaService, eng::Component) {}
ENG_REFLECT(BetaService, eng::Component) {}

class PelnoTest : public game_tests::CoreTest {
protected:
  PelnoTest() { journal = &lines; }
  // Runs before lines is destroyed and before the base class takes the engine down, so a service
  // that is de-initialised later cannot write into a dead vector.
  ~PelnoTest() override { journal = nullptr; }

  // Both services on one inactive object, then activated: creation hooks run
  // in component order, as when a scene loads.
  void CreateBoth(bool alphaFirst) {
    auto* object = Make("Services");
    // On an active object the first service would start as soon as it was added, when the other
    // did not exist and could not be found.
    object->SetActive(false);
    if (alphaFirst) {
      alpha = object->AddComponent<AlphaService>();
      beta = object->AddComponent<BetaService>();
    } else {
      beta = object->AddComponent<BetaService>();
      alpha = object->AddComponent<AlphaService>();
    }
    object->SetActive(true);
  }

  std::vector<std::string> lines;
  AlphaService* alpha = nullptr;
  BetaService* beta = nullptr;
};

} // namespace

TEST_F(PelnoTest, ServicesThatNeedEachOtherRegisterInEitherOrder) {
  for (bool alphaFirst : {true, false}) {
    SCOPED_TRACE(alphaFirst ? "alpha first" : "beta first");
    // Saved values from an earlier run, so "loaded" is visible.
    Add<game::SaveService>()->Set("Pelno.Test.Alpha", 10);
    Save()->Set("Pelno.Test.Beta", 20);
    CreateBoth(alphaFirst);
    EXPECT_EQ(alpha->seenBeta, 20);
    EXPECT_EQ(beta->seenAlpha, 10);
    EXPECT_EQ(Pelno::GetService<AlphaService>(), alpha);
    EXPECT_EQ(Pelno::GetService<BetaService>(), beta);
    // The first one's lookup registered and initialised the second inside
    // its own Initialize.
    const std::vector<std::string> expected = alphaFirst
        ? std::vector<std::string>{"alpha.defaults", "alpha.init", "beta.defaults", "beta.init"}
        : std::vector<std::string>{"beta.defaults", "beta.init", "alpha.defaults", "alpha.init"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(log.Contains("There is no service like"));
    // Start over for the other order.
    eng::DestroyImmediate(&alpha->object());
    // Both services share one object, so destroying alpha's has removed beta too. The save service
    // goes last because the others may still save through it on their way out.
    eng::DestroyImmediate(&Save()->object());
    // Drops what the teardown noted, so the second round starts with an empty journal.
    lines.clear();
  }
}

TEST_F(PelnoTest, SaveServiceFindsItselfDuringItsOwnRegistration) {
  auto* save = Add<game::SaveService>();
  EXPECT_EQ(Pelno::GetService<game::SaveService>(), save);
  EXPECT_FALSE(log.Contains("There is no service like"));
  // Its own load reads the (absent) file without the "trying to read" warning.
  EXPECT_FALSE(log.Contains("Loading error: Save data is null"));
  EXPECT_EQ(CountContaining("Save data is empty or first run. Nothing to load!"), 1);
}

TEST_F(PelnoTest, MissingServiceIsLoggedAndNull) {
  EXPECT_EQ(Pelno::GetService<AlphaService>(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "There is no service like : AlphaService"));
}

TEST_F(PelnoTest, RemovedServiceIsNotRegisteredAgainByTheLookup) {
  Add<game::SaveService>();
  auto* a = Add<AlphaService>();
  // Only the registration goes; the component itself still lives on its object. A lookup can
  // register a live service that has not started yet, so it must be able to tell this one apart.
  Pelno::RemoveService<AlphaService>(a);
  log.Clear();
  EXPECT_EQ(Pelno::GetService<AlphaService>(), nullptr);
  // Unlike a service that was never there, a removed one gives null without an error in the log.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PelnoTest, SecondServiceOfATypeIsRejectedAndCannotHarmTheFirst) {
  Add<game::SaveService>();
  auto* first = Add<AlphaService>();
  // Differs from the default of 1, so the last check shows that the first service kept its own
  // value.
  first->value = 5;
  lines.clear();
  auto* second = Add<AlphaService>("Duplicate");
  EXPECT_TRUE(log.Contains("A service of type AlphaService is already registered"));
  EXPECT_TRUE(lines.empty()); // no defaults, load or initialise
  EXPECT_FALSE(second->IsRegistered());
  // Destroying the rejected service must leave the registration alone, since that belongs to the
  // first one.
  eng::DestroyImmediate(&second->object());
  EXPECT_EQ(Pelno::GetService<AlphaService>(), first);
  EXPECT_TRUE(lines.empty()); // not de-initialised
  first->Save();
  EXPECT_EQ(Save()->Get("Pelno.Test.Alpha", 0), 5);
}

TEST_F(PelnoTest, DestroyedServiceIsRemovedSavedAndDeinitialised) {
  // A live registry is needed here: without one, a destroyed service neither saves nor
  // de-initialises, as the next test shows.
  Add<Pelno>();
  Add<game::SaveService>();
  auto* a = Add<AlphaService>();
  a->value = 42;
  lines.clear();
  eng::Destroy(&a->object());
  // Destroy() is deferred, so the hooks run only once a frame has passed.
  RunFrames(1);
  EXPECT_EQ(lines, std::vector<std::string>{"alpha.deinit"});
  // Nothing here calls Save(), so 42 can only have been stored by the removal.
  EXPECT_EQ(Save()->Get("Pelno.Test.Alpha", 0), 42);
  EXPECT_EQ(Pelno::TryGetService<AlphaService>(), nullptr);
}

TEST_F(PelnoTest, AfterTheRegistryGoesServicesNeitherSaveNorDeinitialise) {
  struct Case {
    const char* name;
    bool quit; // quit the application, or destroy the registry component
  };
  for (const Case& c : {Case{"registry destroyed", false}, Case{"application quits", true}}) {
    SCOPED_TRACE(c.name);
    // Each case ends its registry for good, so each gets an engine of its own.
    eng::Engine fresh(testing_support::TestConfig());
    game::SaveService::SetDataFolder(dataDir.string());
    fresh.scenes().CreateScene("Fresh");
    auto* registry = eng::SceneObject::Create("Pelno")->AddComponent<Pelno>();
    auto* save = eng::SceneObject::Create("Save")->AddComponent<game::SaveService>();
    auto* a = eng::SceneObject::Create("A")->AddComponent<AlphaService>();
    EXPECT_TRUE(Pelno::HasInstance());
    if (c.quit) fresh.Quit();
    else eng::DestroyImmediate(&registry->object());
    EXPECT_FALSE(Pelno::HasInstance());
    a->value = 77;
    lines.clear();
    eng::DestroyImmediate(&a->object());
    EXPECT_TRUE(lines.empty());
    // 1 is the default, stored before the field changed. 77 would mean a save on destruction, and
    // the fallback 0 that the key was never stored.
    EXPECT_EQ(save->Get("Pelno.Test.Alpha", 0), 1);
  }
}

TEST_F(PelnoTest, SingletonKeepsTheFirstInstance) {
  auto* first = Add<Pelno>();
  EXPECT_EQ(Pelno::Instance(), first);
  // Held by Ref because the second instance destroys itself; the Ref then tests false, where a
  // plain pointer would dangle.
  eng::Ref<Pelno> second = Add<Pelno>("Second");
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Another instance of Pelno already exists! Destroying self..."));
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(Pelno::Instance(), first);
  EXPECT_TRUE(Pelno::HasInstance());
  EXPECT_TRUE(Pelno::IsInitialized());
}

TEST_F(PelnoTest, SingletonIsMadeOnDemandAndGoneForGoodAfterQuit) {
  Pelno* made = Pelno::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().name, "Pelno (Singleton)");
  EXPECT_TRUE(Pelno::IsInitialized());
  engine.Quit();
  EXPECT_TRUE(Pelno::IsShuttingDown());
  EXPECT_FALSE(Pelno::IsInitialized());
  EXPECT_EQ(Pelno::Instance(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "[Singleton] Instance 'Pelno' already destroyed. Returning null."));
}

TEST_F(PelnoTest, SettingsLoadFromTheBuildResourcesOnceAndRetryWhenMissing) {
  Pelno::SetSettings(nullptr);
  EXPECT_EQ(Pelno::Settings(), nullptr); // tests/data has no resources folder
  EXPECT_EQ(Pelno::Settings(), nullptr);
  // Each failed call logs the path once. A remembered failure would leave the count at 1.
  EXPECT_EQ(CountContaining("resources/PelnoSettings.json"), 2); // tried again, not cached

  eng::Engine withResources(testing_support::TestConfig(STREAMER_TEST_DATA_DIR "/game"));
  // Settings() takes no engine, so it reads from the one made last, whose data folder has the
  // file.
  const game::PelnoSettings* settings = Pelno::Settings();
  ASSERT_NE(settings, nullptr);
  // The same pointer twice shows that a successful load is kept.
  EXPECT_EQ(settings, Pelno::Settings());
  EXPECT_EQ(settings->QualityLevel(), game::AppQualitySettings::Medium);
  EXPECT_EQ(settings->SaveFormat(), game::SaveFormat::JSON);
  EXPECT_EQ(settings->GameScene(), "scenes/Game.json");
  EXPECT_EQ(settings->PermanentScenes(), std::vector<std::string>{"scenes/Permanent.json"});
  EXPECT_EQ(settings->devModeButtonText, "Enable Dev Mode");
}
