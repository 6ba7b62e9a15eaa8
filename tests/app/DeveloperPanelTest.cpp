// The developer panel over the shipped game: F1 opens and closes it, its
// buttons run the options and say what they did, the event list jumps, and
// notices show for a few seconds.
#include "ShippedGame.h"
#include "app/core/DeveloperPanel.h"
#include "engine/input/Input.h"

namespace {

// The panel is built on the engine the base fixture owns, with the developer tools switched on by
// hand. The destructor releases it in its own body, so it is gone before the base class starts to
// tear down.
class DeveloperPanelTest : public app_tests::ShippedGame {
protected:
  DeveloperPanelTest() { panel = std::make_unique<app::DeveloperPanel>(*engine, true); }
  ~DeveloperPanelTest() override { panel.reset(); }

  // The fed key needs frames to reach the panel. A condition that is never true makes RunUntil
  // spend its whole frame limit, here 2 frames.
  void PressF1() {
    engine->Module<eng::Input>().FeedKey("F1");
    RunUntil([] { return false; }, 2);
  }
  std::unique_ptr<app::DeveloperPanel> panel;
};

TEST_F(DeveloperPanelTest, F1OpensItsButtonsRunTheOptionsAndTheEventListJumps) {
  GoLive();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->Press("Time scale x2")) << "closed: nothing to press";
  PressF1();
  ASSERT_TRUE(panel->IsOpen());
  const auto labels = panel->Labels();
  for (const char* option : {"Win the story", "Fail the story", "Skip the story", "Jump to event...", "Next game state",
                             "Time scale x2", "Currency 10,000", "Story index +1", "Happiness +0.1", "Pleasure +0.1",
                             "Watchers x2", "Test interstitial", "Test rewarded video", "Clear the save"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), option), labels.end()) << option;

  EXPECT_TRUE(panel->Press("Time scale x2"));
  EXPECT_EQ(panel->message(), "Time scale 2x");
  EXPECT_EQ(eng::Time::timeScale(), 2.f);

  // Pressing this swaps the option buttons for the event list, headed by "Back". Picking an event
  // jumps and brings the options back.
  EXPECT_TRUE(panel->Press("Jump to event..."));
  EXPECT_EQ(panel->Labels().front(), "Back");
  EXPECT_TRUE(panel->Press("room_tour"));
  EXPECT_EQ(panel->message(), "Jumped to event 'room_tour'");
  EXPECT_EQ(OpenEvents().back()->eventId, "room_tour");
  EXPECT_EQ(panel->Labels().front(), "Win the story") << "back on the options";

  PressF1();
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(DeveloperPanelTest, ANoticeShowsForAFewSeconds) {
  panel->ShowNotice("Reloaded stories/first_stream.json");
  EXPECT_EQ(panel->notice(), "Reloaded stories/first_stream.json");
  EXPECT_TRUE(panel->NoticeShown());
  // The two waits bracket the time instead of fixing it: still shown after 180 frames, gone by
  // 300, so between 3 and 5 seconds at 60 frames a second.
  RunUntil([] { return false; }, 60 * 3);
  EXPECT_TRUE(panel->NoticeShown());
  RunUntil([] { return false; }, 60 * 2);
  EXPECT_FALSE(panel->NoticeShown());
}

} // namespace
