/*
 * Drives the shipped advert panel through a simulated ad back end and checks what it shows, when
 * it closes and what the caller is told. Most tests spawn the panel alone and advance the back end
 * by hand. The last one boots the shipped game, stops game time and closes the advert with a tap.
 * In both, a request opens the panel, ticks run its countdown, and the closing calls the request's
 * callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "PublisherScreenTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/publisher/SimulatedAdBackend.h"
#include "game/publisher/SimulatedAdPanel.h"

namespace {

using game::PelnoFramework;
using game::SimulatedAdBackend;
using game::SimulatedAdPanel;

// The shipped panel over a simulated back end that the test advances by
// real seconds, as the start-up handler does each frame.
class SimulatedAdPanelTest : public publisher_test::PublisherScreenTest {
protected:
  // The scene has to exist before the panel is spawned, since templates are made on the active
  // scene. The single frame then lets the panel start before a test asks for an advert.
  SimulatedAdPanelTest() : engine(ShippedContent()) {
    engine.scenes().CreateScene("Permanent");
    PelnoFramework::SetAdBackend(ads);
    panel = Spawn<SimulatedAdPanel>("publisher/SimulatedAdPanel.json");
    engine.RunFrames(1);
  }
  // Counts 60 frames to the second, rounded to the nearest: 15.1 s gives 906 frames. Each frame
  // also ticks the back end, because no start-up handler is present here to do it.
  void RunFor(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      engine.RunFrames(1);
      PelnoFramework::Tick(eng::Time::unscaledDeltaTime());
    }
  }
  // An unset reference gives a placeholder, so a broken link in the template fails the comparison
  // instead of crashing the test.
  std::string Shown(const eng::Ref<eng::Text>& text) const { return text ? text->text() : "(no text)"; }

  std::shared_ptr<SimulatedAdBackend> ads = std::make_shared<SimulatedAdBackend>();
  // Being a member of the derived fixture, it is destroyed before the base destructor removes the
  // data folder.
  eng::Engine engine;
  SimulatedAdPanel* panel = nullptr;
};

TEST_F(SimulatedAdPanelTest, StaysHiddenUntilAnAdvertOpens) {
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsShowing());
  RunFor(1);
  EXPECT_FALSE(panel->IsShowing());
}

struct AdCase {
  const char* name;
  bool rewarded;
  double closeAfter; // real seconds; < 0 lets the countdown end
  const char* firstCountdown;
  // Empty means no answer was given at all, which differs from false, a video closed early.
  std::optional<bool> watched; // rewarded videos only
};
// Lets the test framework print a failing case by its name instead of its raw bytes.
void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }

class SimulatedAdCaseTest : public SimulatedAdPanelTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(SimulatedAdCaseTest, ShowsThePlacementAndCountdownUntilItCloses) {
  const AdCase& c = GetParam();
  const std::string placement = c.rewarded ? "upgrade_sofa_rewarded" : "dialog_interstitial";
  // A count rather than a flag, so a callback made twice, say on closing and again at the end,
  // would fail.
  int done = 0;
  std::optional<bool> watched;
  if (c.rewarded) PelnoFramework::ShowRewardedVideo(placement, [&](bool w) { ++done, watched = w; });
  else PelnoFramework::ShowInterstitial(placement, [&] { ++done; });

  // No frame runs after the request, so the panel must open and fill its texts within the call
  // itself.
  ASSERT_TRUE(panel->IsShowing());
  EXPECT_EQ(Shown(panel->placementText), placement);
  EXPECT_EQ(Shown(panel->countdownText), c.firstCountdown);
  EXPECT_EQ(Shown(panel->kindText), c.rewarded ? panel->rewardedLabel : panel->interstitialLabel);

  if (c.closeAfter >= 0) {
    RunFor(c.closeAfter);
    ASSERT_TRUE(panel->IsShowing());
    panel->closeButton->Click();
  } else {
    // The rewarded length is used for both kinds; the full-screen advert counts from 5, so it has
    // ended well before then.
    RunFor(PelnoFramework::Settings().rewardedDurationSeconds + 0.1);
  }
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(watched, c.watched);
}

INSTANTIATE_TEST_SUITE_P(Adverts, SimulatedAdCaseTest,
                         ::testing::Values(AdCase{"RewardedClosedEarly", true, 3, "15", false},
                                           AdCase{"RewardedWatchedToTheEnd", true, -1, "15", true},
                                           AdCase{"FullScreenClosedEarly", false, 1, "5", std::nullopt},
                                           AdCase{"FullScreenToTheEnd", false, -1, "5", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped game with the simulated back end: the panel of the permanent
// scene counts down on real time while the game's time stands still, draws
// over every other canvas, and a player's tap on its close button before
// the end counts as not watched.
using ShippedGameAdTest = publisher_test::PublisherScreenTest;

TEST_F(ShippedGameAdTest, ThePanelCountsDownOnRealTimeAndATapClosesIt) {
  eng::Engine engine(ShippedContent());
  ASSERT_TRUE(BootUntil(engine, GameStarted));
  auto* shipped = eng::FindObjectOfType<SimulatedAdPanel>();
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->IsShowing()) << "no advert with the shipped desktop back end";
  // Swapped in after the boot, and given a frame before the first request.
  PelnoFramework::SetAdBackend(std::make_shared<SimulatedAdBackend>()); // the settings ship the desktop one
  engine.RunFrames(1);

  eng::Time::SetTimeScale(0);
  std::optional<bool> watched;
  PelnoFramework::ShowRewardedVideo("story_first_rewarded", [&](bool w) { watched = w; });
  // This is the engine's own stepping, without the manual tick used above, so the booted game has
  // to advance the back end itself.
  engine.RunFor(2.5);
  ASSERT_TRUE(shipped->IsShowing());
  ASSERT_TRUE(shipped->countdownText);
  EXPECT_EQ(shipped->countdownText->text(), "13") << "15 s less 2.5 real seconds, rounded up";
  // The last root canvas is the one drawn on top.
  EXPECT_EQ(eng::UiSystem::Get()->RootCanvases().back(), shipped->GetComponent<eng::Canvas>());

  // About 12.5 s remain and the tap adds only three frames, so the countdown cannot be what closes
  // the panel.
  Tap(engine, "SimulatedAdPanel/Close");
  EXPECT_EQ(watched, false);
  EXPECT_FALSE(shipped->IsShowing());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

} // namespace
