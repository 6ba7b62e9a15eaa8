// Dropping a story run (developer options, hot reload): its pop-ups close,
// its commands stop, nothing of it goes on; ending it wins or fails at once;
// a story can start at any of its events and then ends as the whole story
// through that event would (the jump transcripts show more).
#include "StoryFixture.h"
#include "game/story/StoryData.h"

namespace {

class StoryRunTest : public story_tests::StoryFixture {
protected:
  StoryRunTest() {
    StartServices({"story/actions.json"});
    presenter->autoCloseResults = true;
  }
  std::vector<std::string> OpenIds() const {
    std::vector<std::string> ids;
    for (const auto& e : events->OpenEvents()) ids.push_back(e->eventId);
    return ids;
  }
};

TEST_F(StoryRunTest, ADroppedRunsCommandsStopAndItsNextActionsNeverFire) {
  events->StartStory();
  RunFor(1); // the start event's two-second wait is under way
  EXPECT_EQ(OpenIds(), std::vector<std::string>{"start"});
  events->DropRun();
  EXPECT_FALSE(events->hasActiveEvent());
  EXPECT_TRUE(OpenIds().empty());
  RunFor(5);
  EXPECT_TRUE(presenter->transcript.empty());
  EXPECT_EQ(presenter->levelCompleteCount + presenter->levelFailCount, 0);
}

TEST_F(StoryRunTest, EndingTheStoryClosesItsDialogAndDecidesTheRun) {
  Game()->StartGame();
  events->StartStory();
  RunFor(3);
  ASSERT_TRUE(presenter->OpenDialog());
  EXPECT_EQ(OpenIds(), (std::vector<std::string>{"start", "choice"})) << "the step it waits on comes last";
  events->EndStory(false);
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Failed);
  EXPECT_EQ(presenter->levelFailCount, 1);
  EXPECT_FALSE(presenter->OpenDialog());
  RunFor(5);
  EXPECT_EQ(presenter->levelFailCount + presenter->levelCompleteCount, 1) << "the dropped run never ends again";
}

TEST_F(StoryRunTest, StartsAtAnyEventAndEndsAsTheStoryThroughItWould) {
  Game()->StartGame();
  const auto story = levels->CurrentStory();
  ASSERT_TRUE(story);
  EXPECT_FALSE(events->StartStoryAt(*story, "nope"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Story 'actions' has no event 'nope'"));
  ASSERT_TRUE(events->StartStoryAt(*story, "choice"));
  ASSERT_TRUE(presenter->OpenDialog());
  EXPECT_TRUE(presenter->Choose(0));
  RunFrames(2);
  // The dialog ends positively, but the start event around it ends as its
  // last next action, a result pop-up: every run of this story fails.
  EXPECT_EQ(presenter->levelFailCount, 1);
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Failed);
  EXPECT_EQ(presenter->transcript,
            (std::vector<std::string>{"dialog 'choice': Choose", "answer 'choice': Fine", "level fail"}));
}

} // namespace
