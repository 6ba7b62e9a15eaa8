// The event graph at its limits: events that fire themselves, chains longer
// than any stack, loops that run for a long time and stories that stall.
// None may crash, hang a frame or keep finished runs alive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"

namespace {

class EventGraphTest : public story_tests::StoryFixture {
protected:
  // Keeps a weak handle on every copy the service fires, so a test can see
  // how many are still alive.
  void WatchCopies() {
    watch_ =
        events->OnEventFired.Subscribe([this](game::ScripableObjectEvent& e) { fired.push_back(e.weak_from_this()); });
  }
  int Alive() const {
    int n = 0;
    for (const auto& w : fired) n += !w.expired();
    return n;
  }
  void AnswerDialogsFor(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      if (presenter->OpenDialog()) presenter->Choose(0);
      RunFrames(1);
    }
  }

  std::vector<std::weak_ptr<game::ScripableObjectEvent>> fired;
  eng::ScopedConnection watch_;
};

// An action event whose next action is itself, with each kind of command.
TEST_F(EventGraphTest, AnEventThatFiresItselfRunsOnWithoutGrowing) {
  struct Case {
    const char* file;
    bool instant; // loops within a frame, so it meets the per-frame step limit
  };
  const Case cases[] = {
      {"story/loops/self_no_command.json", true}, {"story/loops/self_instant.json", true},
      {"story/loops/self_wait_0.json", true},     {"story/loops/self_wait_0001.json", false},
      {"story/loops/self_wait_01.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    StartServices({c.file});
    WatchCopies();
    events->StartStory();
    RunFrames(120);
    EXPECT_GT(fired.size(), 15u) << "the loop keeps running";
    EXPECT_LE(Alive(), 4) << "finished passes are freed";
    EXPECT_EQ(log.Contains("may loop without end"), c.instant);
    EXPECT_TRUE(events->hasActiveEvent());
    eng::Destroy(holder); // the services go while the loop runs: no nested teardown
    eng::Destroy(&levels->object());
    RunFrames(1);
    fired.clear();
    log.Clear();
  }
}

TEST_F(EventGraphTest, AChainLongerThanAnyStackRunsToItsEnd) {
  constexpr int kLength = 50000;
  eng::Json events_ = eng::Json::object();
  for (int i = 0; i < kLength; ++i) {
    eng::Json e = {{"type", "ResultActionEvent"}};
    if (i + 1 < kLength)
      e["nextActions"] =
          eng::Json::array({{{"scriptable", "e" + std::to_string(i + 1)}, {"resultStatusType", "OnBoth"}}});
    events_["e" + std::to_string(i)] = std::move(e);
  }
  const eng::Json doc = {{"type", "StoryData"}, {"storyID", "chain"}, {"initialEvent", "e0"}, {"events", events_}};
  eng::LoadContext ctx("chain");
  auto story = std::dynamic_pointer_cast<game::StoryData>(engine.assets().FromJson(doc, ctx));
  ASSERT_TRUE(story);
  StartServices({});
  WatchCopies();
  events->StartStory(*story);
  for (int frame = 0; frame < 200 && events->hasActiveEvent(); ++frame) RunFrames(1);
  EXPECT_FALSE(events->hasActiveEvent());
  EXPECT_EQ(fired.size(), static_cast<std::size_t>(kLength));
  EXPECT_EQ(presenter->levelFailCount, 1); // an outcome of none fails the story
  EXPECT_LE(Alive(), 1);
}

// A dialog and an action event that fire each other, answered every time,
// for ten minutes of game time: what is alive stays what one pass needs.
TEST_F(EventGraphTest, ALoopThroughADialogKeepsOnlyTheCurrentPass) {
  StartServices({"story/loops/through_dialog.json"});
  WatchCopies();
  events->StartStory();
  AnswerDialogsFor(60 * 60);
  const int afterAMinute = Alive();
  const std::size_t passes = fired.size();
  AnswerDialogsFor(9 * 60 * 60);
  EXPECT_GT(fired.size(), passes * 5);
  EXPECT_LE(Alive(), afterAMinute + 1);
  EXPECT_LE(Alive(), 6);
}

TEST_F(EventGraphTest, AStoryWithoutProgressWarnsNamingTheStoryAndEvent) {
  StartServices({"story/loops/stalled.json"});
  events->StartStory();
  RunFor(game::LSEventService::kStallWarningSeconds - 10);
  EXPECT_FALSE(log.Contains("has made no progress"));
  RunFor(20);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning,
                      "Story 'stalled' has made no progress for 600 s of game time; it waits at event 'forever'"));
  RunFor(60);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1) << "once per stall";
}

} // namespace
