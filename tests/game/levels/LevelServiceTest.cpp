// The level service in a game scene: the active setup, the current story
// across restarts, levels loaded by id, play counts and the level label.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "game/levels/LevelIndicatorHandler.h"
#include "game/levels/SceneLevelController.h"
#include "game/levels/StoryLoad.h"
#include "game/levels/TemplateLevelController.h"
#include "game/story/StoryFixture.h"

using story_tests::StoryFixture;

namespace {

// Tests that need their own setups first remove the service made by StartServices, then build
// another with NewLevelService. The log serves as evidence too, because several failures show only
// as a logged line and an empty story or level.
class LevelServiceTest : public StoryFixture {
protected:
  // Uses the fixture's Story for each file, unlike the tests below that add bare paths in order to
  // watch when a story gets loaded.
  std::shared_ptr<game::StorySetup> Setup(const char* id, std::vector<std::string> files) {
    auto setup = std::make_shared<game::StorySetup>();
    setup->id = id;
    for (const auto& f : files) setup->stories.push_back(Story(f));
    return setup;
  }
  // A level service on its own object (with a level controller below it),
  // next to the other services.
  game::LevelService* NewLevelService(std::vector<std::shared_ptr<game::StorySetup>> setups, bool miniGames = false) {
    auto* object = Make("Levels");
    // Kept inactive until the setups, the mini-game set and the child controller are in place. The
    // service chooses its setup and story as it wakes, so anything added after activation would
    // come too late for that choice.
    object->SetActive(false);
    auto* service = object->AddComponent<game::LevelService>();
    for (auto& s : setups) service->storySets.push_back(eng::AssetRef<game::StorySetup>(s));
    if (miniGames)
      service->miniGamesSet = {"story/levels/minigames.json",
                               engine.assets().Load<game::LevelSet>("story/levels/minigames.json")};
    // Replaces the pointer from an earlier call, so controller belongs to the newest service.
    controller = object->CreateChild("Controller")->AddComponent<game::TemplateLevelController>();
    object->SetActive(true);
    return service;
  }
  game::TemplateLevelController* controller = nullptr;
};

TEST_F(LevelServiceTest, ActiveSetupByPublisherSettingElseTheFirst) {
  StartServices({"story/answers.json"});
  // The service from StartServices goes first, and a frame passes so that it is gone before its
  // replacement wakes.
  eng::Destroy(&levels->object());
  RunFrames(1);
  // Has to be set before the new service is made, because the setup is chosen on waking. Picking
  // "second" proves that the setting decides and not the order of the list, where "first" leads.
  game::PelnoFramework::MutableSettings().activeGameSetup = "second";
  auto* chosen = NewLevelService({Setup("first", {"story/answers.json"}), Setup("second", {"story/recursive.json"})});
  EXPECT_EQ(chosen->CurrentStory()->StoryID(), "recursive");
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Active story set is second"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Current level is null. Can not load level!"));
}

TEST_F(LevelServiceTest, UnknownSetupFallsBackToTheFirst) {
  // Set ahead of StartServices for the same reason: the service made there already reads it.
  game::PelnoFramework::MutableSettings().activeGameSetup = "nowhere";
  StartServices({"story/answers.json"});
  EXPECT_EQ(levels->CurrentStory()->StoryID(), "answers");
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Active story set is default"));
}

// Either leaves the game with nothing to play: an error says so, rather than
// a home menu that waits for ever in silence.
TEST_F(LevelServiceTest, NoSetupsOrASetupWithoutStoriesMeansNoStoryAndAnError) {
  StartServices({"story/answers.json"});
  eng::Destroy(&levels->object());
  RunFrames(1);
  // Two different faults with two different messages: no setup at all here, and below a setup that
  // exists but lists no story.
  auto* empty = NewLevelService({});
  EXPECT_FALSE(empty->CurrentStory());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "There are no level sets!"));
  eng::Destroy(&empty->object());
  RunFrames(1);
  auto* storyless = NewLevelService({Setup("storyless", {})});
  EXPECT_FALSE(storyless->CurrentStory());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "There are no story sets!"));
}

TEST_F(LevelServiceTest, RestartGivesTheSameStory) {
  const std::vector<std::string> files = {"story/repeat_a.json", "story/repeat_b.json", "story/repeat_c.json",
                                          "story/repeat_d.json"};
  StartServices(files);
  eng::Destroy(&levels->object());
  RunFrames(1);
  auto* first = NewLevelService({Setup("default", files)});
  // With four files, indexes 0 to 3 are the first pass. Index 9 lies well beyond it, where the
  // story is no longer simply the one at that place in the list.
  first->SetCurrentStoryIndex(9);
  // Changing the index is followed by an explicit SetStory, so that the story noted below is the
  // one for index 9.
  first->SetStory();
  const std::string story = first->CurrentStory()->StoryID();
  eng::Destroy(&first->object()); // saves its fields into the table
  RunFrames(1);
  // With the generator moved, the same story can only come from the saved progress, not from
  // random numbers that happen to continue as before.
  eng::Random::InitState(777); // a different generator state
  auto* second = NewLevelService({Setup("default", files)});
  EXPECT_EQ(second->CurrentStoryIndex(), 9);
  EXPECT_EQ(second->CurrentStory()->StoryID(), story);
}

TEST_F(LevelServiceTest, LoadLevelByIdInstantiatesTheTemplateLevel) {
  StartServices({"story/answers.json"});
  eng::Destroy(&levels->object());
  RunFrames(1);
  auto* service = NewLevelService({Setup("default", {"story/answers.json"})}, true);
  std::vector<std::string> loaded;
  // Subscribed before the load, because the event is raised during LoadLevelByID. The entry joins
  // the level's id and the name of the object made from its template, giving "quiz:CatchGame".
  service->OnLevelLoaded.Subscribe([&](const game::ILevel* level, game::LevelRef ref) {
    loaded.push_back(level->ID() + (ref.instance ? ":" + ref.instance->name : ""));
  });
  service->LoadLevelByID("quiz");
  EXPECT_EQ(loaded, std::vector<std::string>{"quiz:CatchGame"});
  EXPECT_EQ(service->CurrentLevelController(), controller);
  EXPECT_EQ(service->GetController<game::TemplateLevelController>(), controller);
  EXPECT_TRUE(service->IsLevelReady());
  ASSERT_TRUE(controller->currentLevelRef);
  // The instance hangs below the controller's object.
  EXPECT_EQ(controller->currentLevelRef->parent(), &controller->object());

  std::vector<std::string> unloaded;
  service->OnLevelUnLoaded.Subscribe([&](const game::ILevel* level) { unloaded.push_back(level->ID()); });
  service->UnloadLevel();
  // The reference is checked a frame after unloading, when the instance has gone.
  RunFrames(1);
  EXPECT_EQ(unloaded, std::vector<std::string>{"quiz"});
  EXPECT_FALSE(controller->currentLevelRef);
}

TEST_F(LevelServiceTest, TheFirstControllerGetsTheLevelWhateverItsKind) {
  StartServices({"story/answers.json"});
  eng::Destroy(&levels->object());
  RunFrames(1);
  auto* object = Make("Levels");
  object->SetActive(false);
  auto* service = object->AddComponent<game::LevelService>();
  service->miniGamesSet = {"story/levels/minigames.json",
                           engine.assets().Load<game::LevelSet>("story/levels/minigames.json")};
  // The order of creation matters. "Scenes" comes before "Templates", so the scene controller is
  // found first and is handed the level, even though the other one could load it.
  auto* scenes = object->CreateChild("Scenes")->AddComponent<game::SceneLevelController>();
  auto* templates = object->CreateChild("Templates")->AddComponent<game::TemplateLevelController>();
  object->SetActive(true);
  service->LoadLevelByID("catch");
  EXPECT_EQ(service->CurrentLevelController(), scenes);
  EXPECT_EQ(scenes->CurrentLevel(), nullptr); // a template level is not a scene level: logged, nothing loads
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "SceneLevelController cannot load level 'catch' of another kind"));
  EXPECT_FALSE(templates->currentLevelRef);
  EXPECT_FALSE(service->IsLevelReady());
}

TEST_F(LevelServiceTest, LoadLevelByIdFailures) {
  StartServices({"story/answers.json"});
  log.Clear();
  // The service from StartServices was given no mini-game set, so the search ends before any id is
  // compared.
  levels->LoadLevelByID("catch");
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "There are no minigame set!"));
  eng::Destroy(&levels->object());
  RunFrames(1);
  auto* service = NewLevelService({Setup("default", {"story/answers.json"})}, true);
  // A new service logs this same "Current level is null" line as it wakes. Without clearing the
  // log, the check below would pass even if LoadLevelByID said nothing.
  log.Clear();
  service->LoadLevelByID("Catch"); // ids compare exactly
  EXPECT_EQ(service->CurrentLevel(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Current level is null. Can not load level!"));
  EXPECT_FALSE(controller->currentLevelRef);
}

TEST_F(LevelServiceTest, StoryThatDoesNotLoadIsReportedAndNotStarted) {
  // The story's next action names an event that does not exist, which makes the whole story fail
  // to load. StartStory then has to report an error and leave no event active.
  StartServices({"story/dangling.json"});
  EXPECT_TRUE(log.Contains("story/dangling.json: error: events.ask: next action names no event 'nowhere'"));
  EXPECT_FALSE(levels->CurrentStory());
  events->StartStory();
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "There is no current story to start!"));
  EXPECT_FALSE(events->hasActiveEvent());
}

// A setup with one good story among files the game cannot load plays the
// good one; each bad one is named in an error when its turn comes, and none
// is loaded with the setup.
TEST_F(LevelServiceTest, ABadStoryIsLeftOutOfItsSetupAndTheOthersPlay) {
  auto setup = engine.assets().Load<game::StorySetup>("story/bad/setup.json");
  ASSERT_TRUE(setup);
  // Entries that cannot be loaded still hold their places in the list. The missing log line and
  // the unloaded good story below show that loading a setup opens none of its stories.
  ASSERT_EQ(setup->Stories().size(), 7u);
  EXPECT_EQ(setup->Stories()[1].path(), "story/instant.json");
  EXPECT_FALSE(log.Contains("cannot be loaded"));
  EXPECT_FALSE(engine.assets().IsLoaded("story/instant.json"));
  // The asset store hands out const assets while NewLevelService takes mutable ones, hence the
  // cast.
  auto* service = NewLevelService({std::const_pointer_cast<game::StorySetup>(setup)});
  ASSERT_TRUE(service->CurrentStory()) << "the first story does not load, so the next one plays";
  EXPECT_EQ(service->CurrentStory()->StoryID(), "instant");
  // In the order of the setup's list, so that the index matches the one in the message. The null
  // stands for the good story at index 1, which the loop skips.
  const char* bad[] = {"garbage", nullptr, "array", "unknown_event", "empty", "own_comments", "missing"};
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    if (!bad[i]) continue;
    EXPECT_FALSE(setup->LoadStory(i)) << bad[i];
    EXPECT_TRUE(log.Contains("story/bad/setup.json: error: stories[" + std::to_string(i) + "]: the story \"story/bad/" +
                             bad[i] + ".json\" cannot be loaded and is left out of the setup"))
        << bad[i];
  }
}

// Only the story that plays is loaded; which stories repeat is read from
// the files once the first pass is over, without loading them.
TEST_F(LevelServiceTest, OnlyTheChosenStoryLoads) {
  auto setup = std::make_shared<game::StorySetup>();
  setup->id = "lazy";
  // Path only, with no asset behind it: the setup has to load the story itself when it is wanted.
  for (const char* file : {"story/answers.json", "story/repeat_a.json", "story/instant.json"})
    setup->stories.emplace_back(file, nullptr);
  auto* service = NewLevelService({setup});
  ASSERT_TRUE(service->CurrentStory());
  EXPECT_EQ(service->CurrentStory()->StoryID(), "answers");
  EXPECT_TRUE(engine.assets().IsLoaded("story/answers.json"));
  for (const char* file : {"story/repeat_a.json", "story/instant.json"}) EXPECT_FALSE(engine.assets().IsLoaded(file));
  // Asking for the flag reads the file's text but must not leave the story among the loaded
  // assets, as the check after it confirms.
  EXPECT_TRUE(setup->StoryCanRepeat(1));
  EXPECT_FALSE(setup->StoryCanRepeat(2));
  EXPECT_FALSE(engine.assets().IsLoaded("story/repeat_a.json")) << "read, not kept";
  ASSERT_TRUE(setup->LoadStory(1));
  EXPECT_TRUE(setup->StoryCanRepeat(1)) << "and the same once loaded";
}

// As the window loads it: polled, the files read on the loader thread.
void PollUntilDone(game::StoryLoad& load) {
  while (!load.Poll()) std::this_thread::yield();
}

// Polled or waited for, a story that does not load is named in an error
// and the next one that loads plays.
TEST_F(LevelServiceTest, AStoryLoadSkipsABadStoryWhetherPolledOrWaitedFor) {
  // Both ways of driving the load must give the same story and the same errors.
  for (const bool polled : {true, false}) {
    SCOPED_TRACE(polled ? "polled" : "waited for");
    // Without this the second round would find instant.json still loaded from the first, and the
    // check that nothing is built early would fail.
    engine.assets().Clear();
    log.Clear();
    auto setup = std::make_shared<game::StorySetup>();
    setup->id = "mixed";
    for (const char* file : {"story/bad/garbage.json", "story/bad/array.json", "story/instant.json"})
      setup->stories.emplace_back(file, nullptr);
    // The chooser always answers 0, which is garbage.json. The load then moves on to index 1,
    // which fails as well, and ends at index 2, instant.json. The flags are not needed here, so
    // the second argument is false.
    game::StoryLoad load(
        setup, false, [](const std::vector<bool>&) { return 0; }, !polled);
    EXPECT_FALSE(engine.assets().IsLoaded("story/instant.json")) << "nothing is built before the load is advanced";
    if (polled) PollUntilDone(load);
    else load.Finish();
    ASSERT_TRUE(load.done());
    ASSERT_TRUE(load.story());
    EXPECT_EQ(load.story()->StoryID(), "instant");
    // Each bad file leaves two lines: what is wrong with the file, and which entry of the setup is
    // dropped for it. One file is not JSON; the other is valid JSON of the wrong asset type.
    for (const char* line : {"story/bad/garbage.json: error: not valid JSON",
                             "error: stories[0]: the story \"story/bad/garbage.json\" cannot be loaded",
                             "story/bad/array.json: error: the asset is a 'Template', not a 'StoryData'",
                             "error: stories[1]: the story \"story/bad/array.json\" cannot be loaded"})
      EXPECT_TRUE(log.Contains(line)) << line;
  }
}

// Past the first pass the choice needs every story's repeat flag: read once
// on the loader thread and kept by the setup, so the next game scene reads
// none of them again.
TEST_F(LevelServiceTest, RepeatFlagsAreReadOffTheMainThreadOnceAndKept) {
  auto setup = std::make_shared<game::StorySetup>();
  setup->id = "cycle";
  const char* files[] = {"story/answers.json", "story/repeat_a.json", "story/instant.json", "story/repeat_b.json"};
  for (const char* file : files) setup->stories.emplace_back(file, nullptr);
  std::vector<bool> given;
  // Notes the flags it was handed, so the test can tell whether and with what it was called, and
  // picks index 3, repeat_b.json.
  auto choose = [&](const std::vector<bool>& canRepeat) {
    given = canRepeat;
    return 3;
  };
  {
    // The block ends this load before the second one starts, so whatever the second one knows
    // comes from the setup.
    game::StoryLoad load(setup, true, choose, false);
    EXPECT_TRUE(given.empty()) << "the flags are read off the main thread";
    PollUntilDone(load);
    ASSERT_TRUE(load.story());
    EXPECT_EQ(load.story()->StoryID(), "repeat_b");
  }
  // One flag per file, in list order: the two repeat files are true, the other two false.
  const std::vector<bool> expected = {false, true, false, true};
  EXPECT_EQ(given, expected);
  ASSERT_TRUE(setup->KnownRepeatFlags());
  EXPECT_EQ(*setup->KnownRepeatFlags(), expected);
  // Four files were read for their flags, but only the chosen one became a loaded asset.
  for (const char* file : files) EXPECT_EQ(engine.assets().IsLoaded(file), file == files[3]) << file;

  // Emptied so that the next check passes only if the chooser is called again. The second load is
  // never polled, so the call must happen inside its constructor.
  given.clear();
  game::StoryLoad again(setup, true, choose, false);
  EXPECT_EQ(given, expected) << "known: the choice is made at once";
  EXPECT_TRUE(again.done()) << "and the story, loaded already, is at hand";
  // The kept flags belong to the list they were read from. With three stories left, four flags no
  // longer fit and must not be used.
  setup->stories.pop_back();
  EXPECT_FALSE(setup->KnownRepeatFlags()) << "a changed list is read again";
}

// The flag is read from the text as far as the field, as the story's load reads it.
TEST(StorySetupText, CanRepeatIsReadAsFarAsTheField) {
  struct Case {
    const char* text;
    bool canRepeat;
  };
  // Only a plain true in the outermost object counts. The string "true", an object holding true, a
  // field nested in an event and an outermost array all give false, as do text that is not JSON
  // and empty text.
  const Case cases[] = {
      {R"({ "type": "StoryData", "canRepeat": true, "events": {} })", true},
      {R"({ "canRepeat": false })", false},
      {R"({ "storyID": "x" })", false},
      {R"({ "canRepeat": "true" })", false},
      {R"({ "canRepeat": { "value": true } })", false},
      {R"({ "events": { "a": { "canRepeat": true } } })", false},
      {R"([ { "canRepeat": true } ])", false},
      {R"({ "canRepeat": true, "events": { broken)", true}, // the rest does not decide it; the load does
      {"not json", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(game::StorySetup::TextCanRepeat(c.text), c.canRepeat) << c.text;
  // A thousand nested arrays stand before the field. The reader gives up on such depth and answers
  // false, even though a plain true follows.
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  EXPECT_FALSE(game::StorySetup::TextCanRepeat(R"({ "x": )" + deep + R"(, "canRepeat": true })"));
}

TEST_F(LevelServiceTest, PlayCountLivesInTheSaveTable) {
  StartServices({"story/answers.json"});
  auto story = std::make_shared<game::StoryData>();
  // The id becomes part of the save key in lower case and without its spaces, so " My Story 2 "
  // ends up as "mystory2".
  story->storyID = " My Story 2 ";
  EXPECT_EQ(story->SafeSaveKeyPrefix(), "com.halvora.storydatas.mystory2");
  EXPECT_EQ(story->PlayCount(), 0);
  story->SetPlayCount(3);
  // Read straight from the save service under the full key, which proves that the count is stored
  // there and not just held by the story object.
  EXPECT_EQ(game::Pelno::GetService<game::SaveService>()->Get<int>("com.halvora.storydatas.mystory2.playcount", 0), 3);
  EXPECT_EQ(story->PlayCount(), 3);
}

TEST_F(LevelServiceTest, LevelIndicatorShowsTheDayAtTheEndOfTheFrame) {
  StartServices({"story/answers.json"});
  // The index counts from zero and the label from one, so 4 reads "Level 5".
  levels->SetCurrentStoryIndex(4);
  auto* object = Make("Indicator");
  object->SetActive(false);
  auto* text = object->AddComponent<eng::Text>();
  object->AddComponent<game::LevelIndicatorHandler>()->levelText = text;
  object->SetActive(true);
  // Still empty straight after activation: the label is filled in later in the frame, so code that
  // reads it at once gets the old text.
  EXPECT_EQ(text->text(), "");
  RunFrames(1);
  EXPECT_EQ(text->text(), "Level 5");
}

} // namespace
