// The shipped stories played headless by the autoplay bot, watched from the
// room: the streamer's start routine comes before each story's first event,
// and the stories' characters walk and act.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/core/AutoplayBot.h"
#include "app/core/HeadlessDriver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/levels/LevelService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/Point.h"
#include "game/story/LSEventService.h"
#include "game/story/StoryData.h"
#include "support/TestFolder.h"

namespace {

// What one story showed of its characters.
struct StoryWatch {
  // Empty until an event fires, and also used as that flag: the listener records nothing more once
  // it is set, and gestures count from then on.
  std::string firstEvent;               // the first event fired
  bool startedBeforeFirstEvent = false; // "StartStream" had played
  bool seatedAtFirstEvent = false;      // the streamer sat at the desk, ready
  bool framedAtFirstEvent = false;      // and the desk's camera was live
  bool streamerGestured = false;        // a story clip (not idle, walk, sit or turn) played
  std::set<std::string> walkers;        // characters seen walking
  std::set<std::string> actors;         // other characters seen playing a story clip
};

// Decides by exclusion: a name outside this list counts as a story clip. A new routine clip must
// be added here, or characters merely idling with it would pass for acting.
bool IsStoryClip(std::string_view state) {
  static const std::set<std::string_view> own = {"SitIdle",   "StandIdle", "Walk",        "SitDown",    "StandUp",
                                                 "TurnRight", "TurnLeft",  "CheckStream", "PoseStream", "StartStream",
                                                 "Idle",      "Sit",       "Stand",       "Empty",      "Type"};
  return !state.empty() && !own.count(state);
}

// Play runs the game under the bot and gathers facts in two ways: a Late hook samples the
// characters on live frames, and an event listener takes one snapshot as a story's first event
// fires. The test then judges the collected records after the run.
class StoryCharactersTest : public ::testing::Test {
protected:
  StoryCharactersTest() : dataDir(testing_support::FreshTestFolder("streamer_story_characters_")) {
    // These settings are static and must be in place before Play builds the engine, or the game
    // would read and write saves elsewhere.
    game::SaveService::SetDataFolder(dataDir.string());
    game::PelnoFramework::SetDataFolder(dataDir.string());
    eng::Random::InitState(1);
  }
  ~StoryCharactersTest() override {
    // The settings outlive the fixture, so the test's path is dropped before its folder is
    // deleted.
    game::SaveService::SetDataFolder("");
    game::PelnoFramework::SetDataFolder("");
    std::filesystem::remove_all(dataDir);
  }

  // Plays `stories` stories and watches each one frame by frame.
  std::map<std::string, StoryWatch> Play(int stories) {
    std::map<std::string, StoryWatch> watched;
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    eng::Engine engine(config);
    EXPECT_TRUE(engine.scenes().LoadBuildList());
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    app::AutoplayBot bot(engine, stories);
    eng::Ref<eng::Component> heard; // the event service listened to
    // Declared after the engine and therefore destroyed before it.
    eng::ScopedConnection listening;
    StoryWatch* story = nullptr;
    bool started = false;
    const int hook = engine.AddHook(eng::Phase::Late, [&] {
      auto* events = game::Pelno::FindService<game::LSEventService>();
      auto* levels = game::Pelno::FindService<game::LevelService>();
      auto* characters = game::Pelno::FindService<game::CharacterService>();
      auto* game = game::Pelno::FindService<game::GameService>();
      // The services are missing while the game boots and may be again between scenes. Such frames
      // are skipped.
      if (!events || !levels || !characters || !game || !levels->CurrentStory()) return;
      // Subscribes once per service instance instead of once per frame. If the game replaces the
      // service, the listener moves to the new one and the start routine has to be seen again.
      if (heard.Get() != events) {
        heard = events;
        started = false;
        listening = events->OnEventFired.Subscribe([&](game::ScripableObjectEvent& fired) {
          // Looked up afresh because this runs long after the hook call that subscribed it. That
          // call's local pointers are gone by then, so just the locals of Play may be used from
          // outside.
          auto* characters = game::Pelno::FindService<game::CharacterService>();
          if (!story || !characters || !story->firstEvent.empty()) return;
          story->firstEvent = fired.eventId;
          story->startedBeforeFirstEvent = started;
          game::BaseCharacterHandler* player = characters->GetPlayer();
          const game::Point* at = player ? player->AiController()->GetPrePoint() : nullptr;
          // `count` yields the number of matching ids, and anything above zero is true. A missing
          // player leaves `at` null, which makes both this flag and the camera one false.
          story->seatedAtFirstEvent = at && player->IsReadyForAnimation && player->AnimationController()->isSitting &&
              std::count(at->ReferenceIDs().begin(), at->ReferenceIDs().end(), "gostartpoint");
          auto* cameras = game::Pelno::FindService<game::CameraService>();
          story->framedAtFirstEvent =
              at && at->VirtualCamera() && cameras && cameras->ActiveVirtualCamera() == at->VirtualCamera();
        });
      }
      // Comes after the subscription, so the listener is already in place when the story goes
      // live.
      if (!game->IsGamePlaying()) return;
      // A story replayed after a failure returns to the same entry and adds to it, while its
      // first-event facts stay from the first attempt. Map entries do not move on insertion, so
      // the pointer stays valid as others are added.
      story = &watched[levels->CurrentStory()->StoryID()];
      std::vector<game::BaseCharacterHandler*> present = characters->SpawnedCharacters();
      // The player is added to a copy of the list, so one loop covers both the streamer and the
      // visitors.
      if (auto* player = characters->GetPlayer()) present.push_back(player);
      for (game::BaseCharacterHandler* c : present) {
        const bool me = c == characters->GetPlayer();
        const std::string_view state = c->AnimationController()->characterAnimator()->GetCurrentStateInfo(0).name;
        // This check and the walking check must precede the IsStoryClip filter, since
        // "StartStream" and "Walk" are both on its list and would be skipped.
        if (me && state == "StartStream") started = true;
        // The threshold ignores slight drift: a velocity of (0.2, 0, 0.2) has length 0.28 and does
        // not count, while (0.3, 0, 0.3) has 0.42 and does.
        if (glm::length(c->AiController()->velocity()) > 0.3f) story->walkers.insert(c->object().name);
        if (!IsStoryClip(state)) continue;
        if (me && story->firstEvent.size()) story->streamerGestured = true;
        if (!me) story->actors.insert(c->object().name);
      }
    });
    // The limit is 72,000 frames, twenty minutes at sixty frames a second. `quit` being true shows
    // that the run ended by itself and not at the limit.
    EXPECT_TRUE(app::HeadlessDriver(engine).Run(60 * 60 * 20).quit);
    // The hook refers to locals of this function, so it must be gone before they are.
    engine.RemoveHook(hook);
    EXPECT_EQ(bot.storiesPlayed(), stories);
    return watched;
  }

  std::filesystem::path dataDir;
  eng::LogCapture log;
};

TEST_F(StoryCharactersTest, EveryStoryStartsAfterTheStreamersStartRoutineAndItsCharactersAct) {
  // Ten stories: a failed one is played again, and every shipped one comes up.
  const auto watched = Play(10);
  // Exactly eight different stories must have come up. Ten plays leave two to spare for repeats.
  ASSERT_EQ(watched.size(), 8u);
  int visited = 0;
  for (const auto& [id, story] : watched) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(story.firstEvent.empty());
    EXPECT_TRUE(story.startedBeforeFirstEvent) << "the story began before \"startstream\" played";
    EXPECT_TRUE(story.seatedAtFirstEvent) << "the story began before the streamer sat at the desk";
    EXPECT_TRUE(story.framedAtFirstEvent) << "the desk's camera frames the streamer as the story begins";
    EXPECT_TRUE(story.walkers.count("StreamerA") || story.walkers.count("StreamerB"));
    EXPECT_TRUE(story.streamerGestured);
    std::set<std::string> others = story.walkers;
    others.erase("StreamerA");
    others.erase("StreamerB");
    // With the streamer's names erased, `others` holds the visitors who walked; `actors` never
    // included the player. The two sets need not share a name: one visitor may walk and another
    // act.
    if (!others.empty() && !story.actors.empty()) ++visited;
  }
  EXPECT_GE(visited, 3) << "stories in which another character walked in and acted";
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

} // namespace
