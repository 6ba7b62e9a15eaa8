// The stand-in for the streamer's start routine: the story begins a moment
// after going live, once per game scene, and never on top of a running one.
#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "game/story/LiveStoryStarter.h"

using story_tests::StoryFixture;

namespace {

class LiveStoryStarterTest : public StoryFixture {
protected:
  void SetUp() override {
    StartServices({"story/answers.json"});
    Make("Starter")->AddComponent<game::LiveStoryStarter>()->delay = 1.0f;
    fired = events->OnEventFired.Subscribe([this](game::ScripableObjectEvent&) { ++firings; });
    RunFrames(1);
  }
  void GoLive() { Game()->SetCurrentGameState(game::GameState::Playing); }

  eng::ScopedConnection fired;
  int firings = 0;
};

TEST_F(LiveStoryStarterTest, StartsTheStoryAfterTheDelayOnceLive) {
  RunFor(3);
  EXPECT_FALSE(events->hasActiveEvent()) << "not live yet";
  GoLive();
  RunFor(0.9);
  EXPECT_FALSE(events->hasActiveEvent());
  RunFor(0.2);
  EXPECT_TRUE(events->hasActiveEvent());
  EXPECT_TRUE(presenter->OpenDialog());
  EXPECT_EQ(firings, 1);
}

TEST_F(LiveStoryStarterTest, PausingAndResumingDoesNotStartItAgain) {
  GoLive();
  RunFor(1.5);
  ASSERT_EQ(firings, 1);
  Game()->SetCurrentGameState(game::GameState::Paused);
  GoLive();
  RunFor(2);
  EXPECT_EQ(firings, 1);
}

TEST_F(LiveStoryStarterTest, LeavesAStoryStartedMeanwhileAlone) {
  GoLive();
  events->StartStory();
  RunFor(2);
  EXPECT_EQ(firings, 1);
}

} // namespace
