// The game's own callers and the ad switches: with a switch off the flow goes
// straight on and the ad back end never hears of it; with it on the flow
// continues only inside the ad's completion.
#include <gtest/gtest.h>

#include "PublisherTest.h"
#include "game/story/DialogEvent.h"
#include "game/story/DialogPopupLogic.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultPopupEvent.h"

namespace {

using game::PelnoFramework;
using game::PelnoFrameworkSettings;
using Kind = game::ScriptedAdBackend::Kind;

class GameFlowAdsTest : public publisher_test::PublisherTest {};

// With the switch off, closed is 1 straight after Confirm; with it on, it stays 0 until the held
// ad is completed.
TEST_F(GameFlowAdsTest, ARegularAnswerWaitsForTheAnswerAdOnlyWhenItsSwitchIsOn) {
  game::DialogEvent dialog;
  dialog.dialogID = "d1";
  game::Answer answer;
  for (bool on : {false, true}) {
    ads->requests.clear();
    // Keeps the ad open after the request. Otherwise it would complete inside Confirm, and the
    // waiting could not be seen.
    ads->holdAds = true;
    settings().hasAdOnAnswerButton = on;
    int closed = 0;
    game::DialogPopupLogic::Confirm("s1", dialog, answer, [&] { ++closed; });
    EXPECT_EQ(ads->Count(Kind::Interstitial), on ? 1 : 0);
    EXPECT_EQ(closed, on ? 0 : 1);
    // With the switch off there is no held ad, so this call changes nothing and closed stays at 1.
    ads->CompleteInterstitial();
    EXPECT_EQ(closed, 1);
  }
}

// The ads are not held here, so the video's result is in before Confirm returns. Exactly one of
// the two callbacks runs in each pass.
TEST_F(GameFlowAdsTest, ARewardedAnswerClosesOnlyAfterAWatchedVideo) {
  game::DialogEvent dialog;
  dialog.dialogID = "d7";
  game::Answer answer;
  answer.isRewarded = true;
  for (bool watched : {false, true}) {
    ads->watchRewarded = watched;
    int closed = 0, declined = 0;
    game::DialogPopupLogic::Confirm(
        "s2", dialog, answer, [&] { ++closed; }, [&] { ++declined; });
    EXPECT_EQ(closed, watched ? 1 : 0);
    EXPECT_EQ(declined, watched ? 0 : 1);
  }
  // The placement is built from the story id and the dialog id: s2 and d7 give
  // dialog_s2_d7_rewarded. It appears twice because the requests are not cleared between the
  // passes.
  EXPECT_EQ(ads->Placements(Kind::Rewarded),
            (std::vector<std::string>{"dialog_s2_d7_rewarded", "dialog_s2_d7_rewarded"}));
}

TEST_F(GameFlowAdsTest, RaisingAnEventAsksForItsAdOnlyWhenItsSwitchIsOn) {
  struct Case {
    // A factory rather than an event, so each pass raises a new object with no state left from the
    // one before.
    std::function<std::shared_ptr<game::ScripableObjectEvent>()> make;
    // A pointer to member, so one loop can flip a different switch for each case.
    bool PelnoFrameworkSettings::*on;
    const char* placement;
  };
  const Case cases[] = {
      {[] { return std::make_shared<game::DialogEvent>(); }, &PelnoFrameworkSettings::hasAdOnDialogEvent,
       "dialog_interstitial"},
      {[] { return std::make_shared<game::ResultActionEvent>(); }, &PelnoFrameworkSettings::hasAdOnActionEvent,
       "action_interstitial"},
      {[] { return std::make_shared<game::ResultPopupEvent>(); }, &PelnoFrameworkSettings::hasAdOnResultEvent,
       "result_interstitial"},
  };
  auto* events = Make("Events")->AddComponent<game::LSEventService>();
  int fired = 0;
  auto conn = events->OnEventFired.Subscribe([&](game::ScripableObjectEvent&) { ++fired; });
  for (const auto& c : cases) {
    for (bool on : {false, true}) {
      SCOPED_TRACE(std::string(c.placement) + (on ? " on" : " off"));
      ads->requests.clear();
      ads->holdAds = true;
      fired = 0;
      // The member access c.on binds first, so this picks the case's switch within the settings.
      settings().*c.on = on;
      events->RaiseOnEvent(c.make());
      EXPECT_EQ(ads->Placements(Kind::Interstitial),
                on ? std::vector<std::string>{c.placement} : std::vector<std::string>{});
      EXPECT_EQ(fired, on ? 0 : 1) << "with the ad on, the event waits for it";
      // Releases the held ad when the switch is on and does nothing when it is off; both ways the
      // event has fired exactly once.
      ads->CompleteInterstitial();
      EXPECT_EQ(fired, 1);
    }
  }
  // The listener holds a reference to the local counter, so it is removed before the counter goes.
  conn.Disconnect();
}

} // namespace
