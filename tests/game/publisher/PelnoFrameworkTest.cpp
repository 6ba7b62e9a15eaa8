/*
 * Checks the publisher framework's static interface against several ad back ends, and its consent
 * and analytics against files in the test's data folder. An ad request passes the placement's
 * switch and the disabled list before it reaches the back end, and its callback runs once whether
 * or not an ad was shown. The scripted back end answers at once unless told to hold, while the
 * simulated one needs its time ticked forward. Settings and listeners belong to the running
 * engine, so a test that makes a second engine sees a new run.
 */
#include <gtest/gtest.h>

#include "PublisherTest.h"
#include "game/publisher/DesktopAdBackend.h"
#include "game/publisher/PelnoAnalytics.h"
#include "game/publisher/SimulatedAdBackend.h"

namespace {

using game::PelnoFramework;
using game::PelnoFrameworkSettings;
using game::ScriptedAdBackend;
using Kind = ScriptedAdBackend::Kind;

class PelnoFrameworkTest : public publisher_test::PublisherTest {};

// ---- Switches and placements ---------------------------------------------------

struct SwitchCase {
  const char* placement;
  // Points at the switch inside the settings, so the tests can read or flip it in a loop over the
  // placements.
  bool PelnoFrameworkSettings::*on;
};
// The order matters: the test of the defaults pairs these rows by position with its own list of
// expected values.
const SwitchCase kSwitches[] = {
    {"dialog_interstitial", &PelnoFrameworkSettings::hasAdOnDialogEvent},
    {"action_interstitial", &PelnoFrameworkSettings::hasAdOnActionEvent},
    {"result_interstitial", &PelnoFrameworkSettings::hasAdOnResultEvent},
    {"answer_interstitial", &PelnoFrameworkSettings::hasAdOnAnswerButton},
    {"gamescenereloaded_interstitial", &PelnoFrameworkSettings::hasAdOnGameSceneReload},
    {"stepcompleted_interstitial", &PelnoFrameworkSettings::hasAdOnStepComplete},
    {"minigamecompleted_interstitial", &PelnoFrameworkSettings::hasAdOnMiniGameComplete},
    {"levelcompleted_interstitial", &PelnoFrameworkSettings::hasAdOnLevelComplete},
};

TEST_F(PelnoFrameworkTest, APlacementWhoseSwitchIsOffNeverReachesTheBackEndButStillCompletes) {
  for (const auto& c : kSwitches) {
    for (bool on : {false, true}) {
      ads->requests.clear();
      settings().*c.on = on;
      int completed = 0;
      PelnoFramework::ShowInterstitial(c.placement, [&] { ++completed; });
      // Expected in both passes: with the switch off the framework completes the request itself,
      // with it on the scripted back end does so at once.
      EXPECT_EQ(completed, 1) << c.placement;
      EXPECT_EQ(ads->Count(Kind::Interstitial), on ? 1 : 0) << c.placement << " on=" << on;
    }
  }
}

TEST_F(PelnoFrameworkTest, WithEverySwitchOffNoPlacementAsksForAnAd) {
  // All switches go off before the first request, so a placement tied to the wrong switch cannot
  // be hidden by one that is still on.
  for (const auto& c : kSwitches) settings().*c.on = false;
  for (const auto& c : kSwitches) PelnoFramework::ShowInterstitial(c.placement, [] {});
  EXPECT_TRUE(ads->requests.empty());
}

TEST_F(PelnoFrameworkTest, DefaultsMatchTheShippedSwitches) {
  const PelnoFrameworkSettings defaults;
  // One value for each row of kSwitches, in the same order: the first six are on, the mini-game
  // and level switches are off. A new row there needs a new value here.
  const bool expected[] = {true, true, true, true, true, true, false, false};
  for (std::size_t i = 0; i < std::size(kSwitches); ++i)
    EXPECT_EQ(defaults.*kSwitches[i].on, expected[i]) << kSwitches[i].placement;
  EXPECT_EQ(defaults.visibleUpgradeCount, 3);
  EXPECT_EQ(defaults.activeGameSetup, "default");
  EXPECT_EQ(defaults.latestAppVersion, "0.0.0");
  EXPECT_EQ(defaults.LogLevel, game::PelnoLogLevel::DEBUG);
}

TEST_F(PelnoFrameworkTest, TheShippedSettingsAssetLoadsWithoutErrors) {
  // A separate engine on the shipped content, so the real asset is read and not one made for the
  // test.
  eng::Engine shipped(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
  auto asset = shipped.assets().Load<PelnoFrameworkSettings>("publisher/PelnoFrameworkSettings.json");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->SceneToLoadOnReady, "scenes/Permanent.json");
  EXPECT_TRUE(asset->remoteConfigUrl.empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(PelnoFrameworkTest, ARemotelyDisabledPlacementIsSkipped) {
  // The answer placement's own switch is on by default, so it is this list alone that stops the
  // interstitial.
  settings().disabledPlacements = {"answer_interstitial", "story_s1_rewarded"};
  int completed = 0;
  PelnoFramework::ShowInterstitial("answer_interstitial", [&] { ++completed; });
  // Stays empty if the callback never runs, which a plain bool could not tell from an answer of
  // false.
  std::optional<bool> watched;
  PelnoFramework::ShowRewardedVideo("story_s1_rewarded", [&](bool w) { watched = w; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(watched, false);
  EXPECT_TRUE(ads->requests.empty());
}

// ---- Callbacks -----------------------------------------------------------------

TEST_F(PelnoFrameworkTest, CallbacksRunExactlyOnceEvenWhenTheBackEndRepeatsThem) {
  // Calls each callback twice, and the rewarded one with contradicting answers, to show that only
  // the first call gets through.
  struct Repeating : game::PelnoAdBackend {
    void ShowInterstitial(const std::string&, std::function<void()> done) override {
      done();
      done();
    }
    void ShowRewardedVideo(const std::string&, std::function<void(bool)> done) override {
      done(true);
      done(false);
    }
    bool HasRewardedVideo() const override { return true; }
  };
  PelnoFramework::SetAdBackend(std::make_shared<Repeating>());
  int interstitials = 0, rewarded = 0;
  PelnoFramework::ShowInterstitial("dialog_interstitial", [&] { ++interstitials; });
  // The weights tell the cases apart: 1 means only the first answer arrived, 100 only the second,
  // and 101 both.
  PelnoFramework::ShowRewardedVideo("story_a_rewarded", [&](bool w) { rewarded += w ? 1 : 100; });
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(rewarded, 1);
}

TEST_F(PelnoFrameworkTest, AHeldAdCompletesOnlyWhenItCloses) {
  ads->holdAds = true;
  int completed = 0;
  PelnoFramework::ShowInterstitial("dialog_interstitial", [&] { ++completed; });
  EXPECT_EQ(completed, 0);
  ads->CompleteInterstitial();
  // The second completion finds no ad still open, so the callback must not run again.
  ads->CompleteInterstitial();
  EXPECT_EQ(completed, 1);
}

TEST_F(PelnoFrameworkTest, RewardedVideoReportsWhetherItWasWatched) {
  struct Case {
    bool available, watch;
    bool expected;
    int requests;
  };
  // In the last case no video is available, so the result is false without a request, even though
  // the player would have watched it.
  const Case cases[] = {{true, true, true, 1}, {true, false, false, 1}, {false, true, false, 0}};
  for (const auto& c : cases) {
    ads->requests.clear();
    ads->rewardedAvailable = c.available;
    ads->watchRewarded = c.watch;
    std::optional<bool> result;
    PelnoFramework::ShowRewardedVideo("upgrade_chair_rewarded", [&](bool w) { result = w; });
    // An empty optional is not equal to false, so this also proves that the callback ran.
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(static_cast<int>(ads->requests.size()), c.requests);
  }
}

TEST_F(PelnoFrameworkTest, SettingsAreNeverNullAndEveryRunStartsFromTheDefaults) {
  // A value unlike the default of 3, so that the new run and the old one can be told apart.
  settings().visibleUpgradeCount = 9;
  PelnoFramework::RaiseBannerLoaded(150);
  int heard = 0;
  auto listening = PelnoFramework::OnBannerFailed().Subscribe([&] { ++heard; });
  {
    // While this engine lives, the framework answers with its fresh state; when the scope ends,
    // the outer run's settings and banner are back.
    eng::Engine next(testing_support::TestConfig());
    EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 3);
    EXPECT_FALSE(PelnoFramework::IsBannerLoaded());
    PelnoFramework::RaiseBannerFailed(); // nobody listens in this run
  }
  // The listener belongs to the outer run, so the failure raised in the inner one did not reach
  // it.
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(PelnoFramework::Settings().visibleUpgradeCount, 9);
  EXPECT_TRUE(PelnoFramework::IsBannerLoaded());
}

TEST_F(PelnoFrameworkTest, StoryRunsCountTowardsAdPacingOnlyWhenTheyMayShowAds) {
  PelnoFramework::OnGameStarted(0, "s1", "");
  PelnoFramework::OnGamePlayed(0, "s1", true, "", true);
  // The last argument says whether the run may show ads. Both runs count as played, but only the
  // first counts towards pacing, and the start before them adds to neither number.
  PelnoFramework::OnGamePlayed(1, "s2", false, "skipped", false);
  EXPECT_EQ(ads->gamesPlayed, 2);
  EXPECT_EQ(ads->gamesCountedForAds, 1);
}

TEST_F(PelnoFrameworkTest, BannerAndPauseEventsSetTheirState) {
  std::vector<std::string> seen;
  // The height is cut to a whole number, so 150 is noted as "loaded 150" without decimals.
  auto a =
      PelnoFramework::OnBannerLoaded().Subscribe([&](float h) { seen.push_back("loaded " + std::to_string(int(h))); });
  auto b = PelnoFramework::OnBannerFailed().Subscribe([&] { seen.push_back("failed"); });
  auto c = PelnoFramework::OnApplicationPaused().Subscribe([&] { seen.push_back("paused"); });
  auto d = PelnoFramework::OnApplicationResumed().Subscribe([&] { seen.push_back("resumed"); });
  PelnoFramework::RaiseBannerLoaded(150);
  EXPECT_TRUE(PelnoFramework::IsBannerLoaded());
  EXPECT_EQ(PelnoFramework::BannerHeight(), 150);
  PelnoFramework::RaiseBannerFailed();
  EXPECT_FALSE(PelnoFramework::IsBannerLoaded());
  // True raises the paused event and false the resumed one, so each of the two calls adds one
  // entry.
  PelnoFramework::HandleApplicationPause(true);
  PelnoFramework::HandleApplicationPause(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded 150", "failed", "paused", "resumed"}));
  // All four listeners write to the local vector and must be gone before it is.
  for (auto* conn : {&a, &b, &c, &d}) conn->Disconnect();
}

// ---- Back ends -------------------------------------------------------------------

TEST_F(PelnoFrameworkTest, TheDesktopBackEndHasNoAdsAndAlwaysRewards) {
  settings().adBackend = "Desktop";
  // Changing the name in the settings does not switch the back end by itself; this call does.
  PelnoFramework::UseBackendFromSettings();
  int completed = 0;
  std::optional<bool> watched;
  PelnoFramework::ShowInterstitial("dialog_interstitial", [&] { ++completed; });
  EXPECT_TRUE(PelnoFramework::HasRewardedVideo());
  PelnoFramework::ShowRewardedVideo("story_x_rewarded", [&](bool w) { watched = w; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(watched, true);
}

TEST_F(PelnoFrameworkTest, AnUnknownBackEndNameFallsBackToDesktopWithAnError) {
  settings().adBackend = "Nonsense";
  PelnoFramework::UseBackendFromSettings();
  // The pointer form of the cast gives null for another type, so a wrong back end fails the check
  // instead of throwing.
  EXPECT_NE(dynamic_cast<game::DesktopAdBackend*>(&PelnoFramework::AdBackend()), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

// Full-screen ads last 5 seconds, rewarded ones 15, with at least 30 seconds between full-screen
// ads. Time moves only through Tick, so the tests below can place themselves just before or after
// these limits.
class SimulatedAdsTest : public PelnoFrameworkTest {
protected:
  SimulatedAdsTest() {
    settings().adBackend = "Simulated";
    settings().interstitialDurationSeconds = 5;
    settings().rewardedDurationSeconds = 15;
    settings().interstitialIntervalSeconds = 30;
    PelnoFramework::UseBackendFromSettings();
    // Null if another back end was chosen; the first test below asserts that it is not.
    sim = dynamic_cast<game::SimulatedAdBackend*>(&PelnoFramework::AdBackend());
  }
  void Tick(double seconds) {
    // Steps through the time in sixtieths of a second. Adding 0.5 rounds to the nearest frame, so
    // a product just below a whole number does not lose one: 4.9 seconds gives 294 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) PelnoFramework::Tick(1.0f / 60);
  }
  game::SimulatedAdBackend* sim = nullptr;
};

TEST_F(SimulatedAdsTest, AFullScreenAdCountsDownAndThenCompletes) {
  ASSERT_NE(sim, nullptr);
  int completed = 0;
  PelnoFramework::ShowInterstitial("dialog_interstitial", [&] { ++completed; });
  EXPECT_TRUE(sim->IsShowing());
  Tick(4.9);
  EXPECT_EQ(completed, 0);
  EXPECT_GT(sim->panel().remainingSeconds, 0);
  // Brings the total to 5.1 seconds, just past the ad's 5.
  Tick(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(sim->IsShowing());
}

TEST_F(SimulatedAdsTest, FullScreenAdsArePacedByTheMinimumInterval) {
  int completed = 0;
  PelnoFramework::ShowInterstitial("dialog_interstitial", [&] { ++completed; });
  Tick(5.1); // the first ad closes
  PelnoFramework::ShowInterstitial("action_interstitial", [&] { ++completed; });
  EXPECT_FALSE(sim->IsShowing()) << "the second ad is not due yet";
  // One completion came from the first ad as it closed, the other at once from the second, which
  // was skipped and so did not hold up its caller.
  EXPECT_EQ(completed, 2);
  // The first ad closed at 5 seconds and the clock now stands at 35.1, just over the interval of
  // 30.
  Tick(30);
  PelnoFramework::ShowInterstitial("result_interstitial", [&] { ++completed; });
  EXPECT_TRUE(sim->IsShowing());
  EXPECT_EQ(sim->panel().placement, "result_interstitial");
}

TEST_F(SimulatedAdsTest, InterstitialAvailabilityFollowsThePacing) {
  std::vector<bool> seen;
  auto conn = PelnoFramework::OnInterstitialAvailabilityChanged().Subscribe([&](bool due) { seen.push_back(due); });
  // Called after the subscription, so that a report of the starting state is heard as well.
  sim->Initialize();
  PelnoFramework::ShowInterstitial("dialog_interstitial", [] {});
  // At 34.1 seconds the next ad is still not due, although more than 30 have passed since the
  // first one opened. The interval runs from its closing at 5 seconds, and the next 1.1 seconds
  // take it past 35.
  Tick(5.1 + 29);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  Tick(1.1);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  conn.Disconnect();
}

TEST_F(SimulatedAdsTest, FullScreenAdsWaitForTheConfiguredNumberOfStoryRuns) {
  // With no minimum time, the number of story runs alone decides when the next ad is due.
  settings().interstitialIntervalSeconds = 0;
  settings().interstitialGamesBetween = 2;
  PelnoFramework::ShowInterstitial("dialog_interstitial", [] {});
  Tick(5.1);
  PelnoFramework::OnGamePlayed(0, "s", true, "", true);
  PelnoFramework::OnGamePlayed(0, "s", true, "", false); // may not show ads: not counted
  // Two runs have been played since the ad but only one counts, and two are needed; the next
  // counted run makes the ad due.
  EXPECT_FALSE(sim->IsInterstitialDue());
  PelnoFramework::OnGamePlayed(0, "s", true, "", true);
  EXPECT_TRUE(sim->IsInterstitialDue());
}

TEST_F(SimulatedAdsTest, ClosingARewardedVideoEarlyMeansNotWatched) {
  struct Case {
    double watchSeconds;
    bool closeEarly;
    bool expected;
  };
  // Closing after 3 of the 15 seconds gives false; running to 15.1 lets the video end by itself
  // and gives true.
  const Case cases[] = {{3, true, false}, {15.1, false, true}};
  for (const auto& c : cases) {
    std::optional<bool> watched;
    std::vector<bool> availability;
    auto conn = PelnoFramework::OnRewardedAvailabilityChanged().Subscribe([&](bool a) { availability.push_back(a); });
    PelnoFramework::ShowRewardedVideo("story_a_rewarded", [&](bool w) { watched = w; });
    // While a video is showing no other can be started, so availability drops at once and returns
    // when it ends, however it ends.
    EXPECT_FALSE(PelnoFramework::HasRewardedVideo());
    Tick(c.watchSeconds);
    if (c.closeEarly) sim->Close();
    EXPECT_EQ(watched, c.expected);
    EXPECT_EQ(availability, (std::vector<bool>{false, true}));
    EXPECT_TRUE(PelnoFramework::HasRewardedVideo());
    conn.Disconnect();
  }
}

TEST_F(SimulatedAdsTest, ThePanelHookSeesOpenCountdownAndClose) {
  std::vector<game::SimulatedAdBackend::Kind> kinds;
  auto conn = sim->OnPanelChanged.Subscribe([&](const auto& panel) { kinds.push_back(panel.kind); });
  PelnoFramework::ShowInterstitial("dialog_interstitial", [] {});
  Tick(5.1);
  // At least one report each for the opening, the countdown and the closing; the number of
  // countdown reports is left open.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), game::SimulatedAdBackend::Kind::Interstitial);
  EXPECT_EQ(kinds.back(), game::SimulatedAdBackend::Kind::None);
  conn.Disconnect();
}

// ---- Consent and analytics -----------------------------------------------------

TEST_F(PelnoFrameworkTest, WithoutConsentNothingIsRecorded) {
  for (bool answered : {false, true}) {
    // The first pass runs with no answer given and the second after a refusal; neither may create
    // the analytics file.
    if (answered) PelnoFramework::AnswerConsent(false);
    PelnoFramework::OnGameStarted(0, "s1", "");
    PelnoFramework::TrackEvent("shop_opened");
    EXPECT_FALSE(FileExists(game::PelnoAnalytics::kFileName));
  }
}

TEST_F(PelnoFrameworkTest, AfterConsentStoryRunsAndEventsAreJsonLines) {
  PelnoFramework::AnswerConsent(true);
  PelnoFramework::OnGameStarted(2, "s3", "");
  // A run that was skipped is recorded with success false and the status text kept as passed in.
  PelnoFramework::OnGamePlayed(2, "s3", false, "skipped", true);
  PelnoFramework::TrackEvent("upgrade_bought", {{"object", "chair"}, {"price", 120}});
  std::istringstream lines(ReadFile(game::PelnoAnalytics::kFileName));
  std::vector<nlohmann::json> events;
  // Parsing throws on a line that is not complete JSON, which fails the test.
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
  // One line for each of the three calls; asserted first because the checks below index into the
  // list.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], "game_started");
  EXPECT_EQ(events[0]["parameters"]["index"], 2);
  EXPECT_EQ(events[1]["parameters"]["status"], "skipped");
  EXPECT_EQ(events[1]["parameters"]["success"], false);
  EXPECT_EQ(events[2]["parameters"]["price"], 120);
  EXPECT_TRUE(events[2]["time"].is_number_integer());
}

TEST_F(PelnoFrameworkTest, TheConsentAnswerIsKeptForTheNextRun) {
  PelnoFramework::AnswerConsent(true);
  // A new engine is a new run with default settings, so the answer must come from what the first
  // run kept.
  eng::Engine nextRun(testing_support::TestConfig());
  EXPECT_TRUE(PelnoFramework::HasConsentAnswer());
  EXPECT_TRUE(PelnoFramework::HasConsent());
}

TEST_F(PelnoFrameworkTest, AnUnreadableConsentFileCountsAsNoAnswer) {
  // Written directly, past the framework, and before the first question about consent, so the
  // broken file is what gets read.
  std::ofstream(folder / "pelno_consent.json") << "{ not json";
  EXPECT_FALSE(PelnoFramework::HasConsentAnswer());
  EXPECT_FALSE(PelnoFramework::HasConsent());
  // The answer was asked for twice, yet the broken file is reported only once.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(PelnoFrameworkTest, AnalyticsSwitchedOffRecordsNothingEvenWithConsent) {
  PelnoFramework::AnswerConsent(true);
  // Switched off after the player agreed, so the missing file can only be due to this setting.
  settings().analyticsEnabled = false;
  PelnoFramework::TrackEvent("x");
  EXPECT_FALSE(FileExists(game::PelnoAnalytics::kFileName));
}

} // namespace
