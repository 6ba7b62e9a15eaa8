/*
 * Drives the consent pop-up from the request to the stored answer, first on its own and then
 * inside the shipped boot scene. A raised consent request makes the pop-up show, a button press
 * records the answer and hides it, and the boot goes on once the answer is there. Whether a player
 * is present is set before the engine is made, and it decides if the boot asks at all. A second
 * engine on the same data folder stands for the next start of the game.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PublisherScreenTest.h"
#include "engine/ui/Button.h"
#include "game/publisher/ConsentPopup.h"

namespace {

using game::ConsentPopup;
using game::PelnoFramework;

class ConsentPopupTest : public publisher_test::PublisherScreenTest {
protected:
  // Answers the publisher log recorded ("The player agreed ..." / "declined ...").
  long AnswersLogged() const {
    // Counts agreeing and declining alike, so a second answer of either kind would raise the
    // number.
    return std::count_if(log.Lines().begin(), log.Lines().end(), [](const eng::LogLine& line) {
      return line.text.find("The player agreed") != std::string::npos ||
          line.text.find("The player declined") != std::string::npos;
    });
  }
};

TEST_F(ConsentPopupTest, ShowsOnlyWhenTheGateAsks) {
  ConsentPopup::SetPlayerPresent(true);
  eng::Engine engine(ShippedContent());
  engine.scenes().CreateScene("Boot");
  auto* popup = Spawn<ConsentPopup>("publisher/ConsentPopup.json");
  ASSERT_NE(popup, nullptr);
  // Gives the pop-up two frames in which it could show itself unasked, before the request is
  // raised.
  engine.RunFrames(2);
  EXPECT_FALSE(popup->IsShowing());
  PelnoFramework::OnConsentRequested().Raise();
  EXPECT_TRUE(popup->IsShowing());
}

struct ButtonCase {
  const char* button;
  bool agreed;
};
// Lets the test framework print a failing case by its button name instead of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.button; }

class ConsentButtonTest : public ConsentPopupTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ConsentButtonTest, EachButtonAnswersOnceAndHidesThePopup) {
  ConsentPopup::SetPlayerPresent(true);
  eng::Engine engine(ShippedContent());
  engine.Module<eng::EventSystem>();
  engine.scenes().CreateScene("Boot");
  auto* popup = Spawn<ConsentPopup>("publisher/ConsentPopup.json");
  ASSERT_NE(popup, nullptr);
  // Raised only after the pop-up has been spawned, as the pop-up must already be listening to hear
  // it.
  PelnoFramework::OnConsentRequested().Raise();

  Tap(engine, std::string("ConsentPopup/Card/") + GetParam().button);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_TRUE(PelnoFramework::HasConsentAnswer());
  EXPECT_EQ(PelnoFramework::HasConsent(), GetParam().agreed);

  // Late or doubled presses change nothing, whichever button they hit.
  popup->agreeButton->Click();
  // One of these two clicks always contradicts the tapped button. If late presses counted, the
  // consent would flip or a second answer would be logged.
  popup->declineButton->Click();
  EXPECT_EQ(PelnoFramework::HasConsent(), GetParam().agreed);
  EXPECT_EQ(AnswersLogged(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ConsentButtonTest,
                         ::testing::Values(ButtonCase{"Agree", true}, ButtonCase{"Decline", false}),
                         [](const auto& info) { return std::string(info.param.button); });

// The shipped boot scene, first with a player at the screen and then again
// in a new process on the same data folder.
TEST_F(ConsentPopupTest, TheBootSceneAsksOnTheFirstRunOnlyAndKeepsTheAnswer) {
  ConsentPopup::SetPlayerPresent(true);
  {
    eng::Engine engine(ShippedContent());
    // False while the pop-up does not exist yet, so it can be polled from the first frame of the
    // boot.
    auto asking = [] {
      auto* popup = eng::FindObjectOfType<ConsentPopup>();
      return popup && popup->IsShowing();
    };
    ASSERT_TRUE(BootUntil(engine, asking));
    // Gives the boot 30 more frames in which it could wrongly go on without an answer.
    engine.RunFrames(30);
    EXPECT_FALSE(PelnoFramework::HasConsentAnswer());
    EXPECT_FALSE(game::PelnoFrameworkHandler::Instance()->consentDone()) << "the game waits for the answer";
    Tap(engine, "ConsentPopup/Card/Agree");
    EXPECT_TRUE(BootUntil(engine, GameStarted));
  }
  // Called between the two scopes, when the first engine is already gone, so only what was written
  // to the data folder carries over.
  StartProcess();
  {
    eng::Engine engine(ShippedContent());
    int asked = 0;
    // Subscribed after the engine is made and before the boot runs, so any request made during the
    // boot is counted.
    auto counting = PelnoFramework::OnConsentRequested().Subscribe([&] { ++asked; });
    EXPECT_TRUE(BootUntil(engine, GameStarted));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(PelnoFramework::HasConsent());
    counting.Disconnect();
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// Headless runs and tests have nobody to answer: the game starts at once,
// records nothing, and keeps no answer, so a later start with a window asks.
TEST_F(ConsentPopupTest, WithNoPlayerAtTheScreenTheGameStartsWithoutAnAnswer) {
  eng::Engine engine(ShippedContent());
  EXPECT_TRUE(BootUntil(engine, GameStarted));
  EXPECT_FALSE(PelnoFramework::HasConsent());
  EXPECT_FALSE(PelnoFramework::HasConsentAnswer());
  // The file's absence is what makes a later start with a player ask.
  EXPECT_FALSE(std::filesystem::exists(folder / "pelno_consent.json"));
}

} // namespace
