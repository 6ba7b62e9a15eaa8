// The shipped game as the bot and scripts play it: the questions before the
// game, the order of the rewarded offer and going live, scripted input
// reaching a screen only a tap opens, and the notice about a save that could
// not be read.
#include "AppTest.h"

#include "app/core/InputScript.h"
#include "engine/ui/Text.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SaveStatus.h"
#include "game/ui/PopupService.h"
#include "game/ui/RewardedStoryPopup.h"
#include "game/ui/SaveNoticePopup.h"
#include "game/ui/SettingsPopup.h"

namespace {

using app_tests::AppTest;

// A ceiling of 10,800 frames, three minutes at sixty frames a second. A run that reaches its goal
// quits earlier, so hitting this limit means something got stuck.
constexpr std::int64_t kStoryFrames = 60 * 60 * 3;

// The lookup is repeated on each call because hooks already ask during the first frames, when the
// service may not be registered yet. Callers must handle null.
template <class T> T* LivePopup() {
  auto* popups = game::Pelno::FindService<game::PopupService>();
  return popups ? popups->Get<T>() : nullptr;
}

// Whatever the first frames read, such as the save file, the data folder or the consent answer, is
// put in place before Boot. The bot, script or hook is attached after Boot, and frames are driven
// last.
class PlayerRunTest : public AppTest {
protected:
  // Starts the game and returns the text of the first save notice it shows.
  static std::string FirstSaveNotice(eng::Engine& engine) {
    Boot(engine);
    std::string shown;
    engine.AddHook(eng::Phase::Late, [&] {
      auto* notice = LivePopup<game::SaveNoticePopup>();
      // The `shown.empty()` test keeps the first non-empty text, so a later notice cannot replace
      // it. A notice whose text is still empty is looked at again next frame.
      if (notice && notice->message && shown.empty()) shown = notice->message->text();
    });
    // If no notice appears within 600 frames the result is an empty string, so the callers' `find`
    // returns npos and their checks fail.
    app::HeadlessDriver(engine).Run(600);
    return shown;
  }
};

TEST_F(PlayerRunTest, BotAnswersTheConsentQuestionByDecliningAndPlays) {
  game::ConsentPopup::SetPlayerPresent(true);
  eng::Engine engine(Config());
  Boot(engine);
  app::AutoplayBot bot(engine, 1);
  EXPECT_TRUE(app::HeadlessDriver(engine).Run(kStoryFrames).quit);
  EXPECT_EQ(bot.storiesPlayed(), 1);
  // Both questions are needed: a missing consent alone would also be true if the popup had never
  // been answered.
  EXPECT_TRUE(game::PelnoFramework::HasConsentAnswer());
  EXPECT_FALSE(game::PelnoFramework::HasConsent());
}

TEST_F(PlayerRunTest, BotGoesLiveOnlyOnceTheRewardedOfferIsAnswered) {
  // The eighth story of the shipped setup is a rewarded one: it is offered first.
  WriteFile("Save.dat", R"({"Pelno.LevelService.CurrentStoryIndex": {"int": 7},
                            "Pelno.GameService.ChracterSelected": {"bool": true}})");
  eng::Engine engine(Config());
  // Answered before Boot so that the consent question does not stand in front of the offer this
  // test watches.
  game::PelnoFramework::AnswerConsent(false);
  Boot(engine);
  app::AutoplayBot bot(engine, 1);
  int offerFrames = 0, liveUnderOffer = 0;
  engine.AddHook(eng::Phase::Late, [&] {
    auto* offer = LivePopup<game::RewardedStoryPopup>();
    // Watching the video starts the story while the offer fades out: that is the game's own flow.
    const bool showing = offer && (offer->IsAppearing() || (offer->IsVisible() && !offer->IsDisappearing()));
    // The bool adds 0 or 1, so both counters are numbers of frames, not of offers.
    offerFrames += showing;
    auto* state = game::Pelno::FindService<game::GameService>();
    liveUnderOffer += showing && state && state->CurrentGameState() == game::GameState::Playing;
  });
  app::HeadlessDriver(engine).Run(kStoryFrames);
  // Guards the next check: had no offer appeared, `liveUnderOffer` would be 0 without proving
  // anything.
  EXPECT_GT(offerFrames, 0) << "the offer was shown";
  EXPECT_EQ(liveUnderOffer, 0) << "frames live while the offer was on the screen";
  EXPECT_EQ(bot.storiesPlayed(), 1);
}

TEST_F(PlayerRunTest, ScriptReachesTheSettingsPopup) {
  game::ConsentPopup::SetPlayerPresent(true);
  // The last step has no `tap`. It just waits for the card, so the script finishes with the popup
  // still open for the checks below.
  auto steps = app::ParseInputScript(R"(when ConsentPopup/Decline tap
when CharacterSelectionMenu/Female tap
when HomeMenu/Settings tap
when SettingsPopup/Card
)");
  ASSERT_TRUE(steps.ok()) << steps.error;
  eng::Engine engine(Config());
  Boot(engine);
  app::ScriptPlayer script(engine, std::move(steps));
  // Frames are driven by hand so that the loop stops on the frame the script finishes. A failed
  // script also ends it, and the assertion after the loop reports that.
  for (int frame = 0; frame < 3000 && !script.finished() && !script.failed(); ++frame)
    engine.Frame(eng::Engine::kFixedStep);
  ASSERT_TRUE(script.finished());
  auto* settings = LivePopup<game::SettingsPopup>();
  ASSERT_NE(settings, nullptr);
  // The card can be found while the popup is still fading in, so either state counts.
  EXPECT_TRUE(settings->IsVisible() || settings->IsAppearing());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(PlayerRunTest, ScriptWaitingForAnElementThatNeverShowsFailsTheRun) {
  auto steps = app::ParseInputScript("when HomeMenu/NoSuchButton within 120 tap\n");
  eng::Engine engine(Config());
  Boot(engine);
  app::ScriptPlayer script(engine, std::move(steps));
  const auto result = app::HeadlessDriver(engine).Run(kStoryFrames);
  EXPECT_TRUE(script.failed());
  EXPECT_TRUE(result.quit) << "the run ends at once instead of running out its frames";
  // 400 leaves slack above the 120 frames the step waits, yet lies far below the 10,800 the driver
  // was given.
  EXPECT_LT(result.frames, 400);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Script line 1: 'HomeMenu/NoSuchButton' did not show within 120 frames"));
}

TEST_F(PlayerRunTest, UnreadableSaveIsToldToThePlayer) {
  WriteFile("Save.dat", "this is not a save");
  eng::Engine engine(Config());
  game::PelnoFramework::AnswerConsent(false);
  const std::string shown = FirstSaveNotice(engine);
  EXPECT_NE(shown.find("Your save could not be read, so a new game has started."), std::string::npos) << shown;
  EXPECT_TRUE(engine.Module<game::SaveStatus>().unreadable());
}

TEST_F(PlayerRunTest, DataFolderThatIsAFileIsToldToThePlayerAndFailsTheSave) {
  // A path that is an ordinary file cannot hold other files, so saving under it fails whatever
  // rights the user running the test has.
  const auto file = dataDir / "not-a-folder";
  WriteFile("not-a-folder", "");
  game::SaveService::SetDataFolder(file.string());
  eng::Engine engine(Config());
  game::PelnoFramework::AnswerConsent(false);
  const std::string shown = FirstSaveNotice(engine);
  // The text after the colon gives the reason and may differ between systems, so just the fixed
  // opening is compared.
  EXPECT_NE(shown.find("Your progress cannot be saved: "), std::string::npos) << shown;
  EXPECT_TRUE(engine.Module<game::SaveStatus>().lastWriteFailed());
}

} // namespace
