/*
 * Exercises the result pop-up twice over: from a test template inside the UI test world, and from
 * the shipped template in an engine of its own. In both, the pop-up is prepared with a result,
 * given its disappear callback and then told to appear, after which simulated time runs so that
 * its fade can finish. A tap on done starts the way out, and the tests count the callback's calls
 * to see when the closing is reported. MakeResult feeds both set-ups the same data, with or
 * without a sender.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Loader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dialogs/DialogDescriptionHandler.h"
#include "game/dialogs/ResultEventPopup.h"
#include "game/dialogs/SenderHeaderHandler.h"
#include "game/senders/CharacterDetails.h"
#include "game/story/ResultPopupEvent.h"
#include "game/ui/PopupService.h"
#include "game/ui/UiTest.h"

namespace {

using game::ResultEventPopup;

std::shared_ptr<game::ResultPopupEvent> MakeResult(bool withSender) {
  auto result = std::make_shared<game::ResultPopupEvent>();
  result->iconType = game::IconType::Warning;
  result->headlines = {"Stream saved!"};
  result->texts = {"Mom brought snacks just in time."};
  if (withSender) {
    auto mom = std::make_shared<game::CharacterDetails>();
    mom->id = "Mom";
    mom->fullName = "Mom";
    mom->subTitle = "Your biggest fan";
    mom->image = "senders/mom.png";
    result->senderDetails = mom;
  }
  return result;
}

class ResultEventPopupTest : public game_tests::UiTest {
protected:
  static constexpr const char* kTemplate = "dialogs/result_popup.json";

  ResultEventPopupTest() {
    // The canvas is off while the service is added, so the template list is already filled when
    // the service becomes active.
    ui->SetActive(false);
    auto* popups = ui->AddComponent<game::PopupService>();
    popups->popupTemplates.emplace_back(kTemplate, engine.assets().LoadTemplate(kTemplate));
    ui->SetActive(true);
    popup = popups->Create<ResultEventPopup>();
  }

  // Shows the result as the story presenter does, counting the reports.
  void Show(bool withSender) {
    popup->PreparePopup(MakeResult(withSender));
    // The alpha is noted inside the callback because the pop-up is destroyed after closing and
    // can't be asked later.
    popup->OnDisappearCompleted = [this] {
      ++closedReports;
      alphaWhenClosed = popup->CanvasGroup()->alpha;
    };
    popup->Appear();
    RunFor(0.5);
  }
  eng::Text& Headline() const { return *popup->descriptionHandler->headerText; }
  eng::Text& Message() const { return *popup->descriptionHandler->descriptionText; }

  ResultEventPopup* popup = nullptr;
  int closedReports = 0;
  // An alpha is never negative, so a callback that didn't run can't pass for a finished fade.
  float alphaWhenClosed = -1;
};

TEST_F(ResultEventPopupTest, ASenderFillsTheHeaderAboveTheTexts) {
  Show(true);
  const auto& header = *popup->senderHeader;
  EXPECT_TRUE(header.object().activeInHierarchy());
  EXPECT_EQ(header.fullNameText->text(), "Mom");
  EXPECT_EQ(header.subTitleText->text(), "Your biggest fan");
  EXPECT_EQ(header.image->sprite, "senders/mom.png");
  EXPECT_EQ(header.icon->sprite, "stream/emoji/fire.png"); // the Warning icon
  EXPECT_EQ(Headline().text(), "Stream saved!");
  EXPECT_EQ(Message().text(), "Mom brought snacks just in time.");
}

TEST_F(ResultEventPopupTest, WithoutASenderTheHeaderIsHiddenAndTheTextsStillShow) {
  Show(false);
  // activeSelf reads the header's own switch; the headline's activeInHierarchy also needs its
  // parents on, so hiding the header must not take the texts with it.
  EXPECT_FALSE(popup->senderHeader->object().activeSelf());
  EXPECT_TRUE(Headline().object().activeInHierarchy());
  EXPECT_EQ(Headline().text(), "Stream saved!");
  EXPECT_EQ(Message().text(), "Mom brought snacks just in time.");
  EXPECT_TRUE(popup->IsVisible());
}

// The story goes on only once the pop-up is gone from the screen, and hears
// about it once however often done is tapped.
TEST_F(ResultEventPopupTest, DoneClosesItAndReportsFullyDisappearedOnce) {
  Show(true);
  popup->doneButton->Click();
  // The second tap comes while the pop-up is already disappearing and must not add a second
  // report.
  popup->doneButton->Click();
  EXPECT_TRUE(popup->IsDisappearing());
  EXPECT_EQ(closedReports, 0);

  // The Ref turns false once the pop-up is destroyed. From then on the raw popup pointer dangles,
  // so only the fixture's own fields are read below.
  eng::Ref<ResultEventPopup> alive(popup);
  EXPECT_GT(SecondsUntil([&] { return !alive; }), 0);
  EXPECT_EQ(closedReports, 1);
  EXPECT_FLOAT_EQ(alphaWhenClosed, 0);
}

TEST_F(ResultEventPopupTest, NoEventToShowIsReportedAndLeavesTheTemplateAsAuthored) {
  popup->PreparePopup(nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "ResultEventPopup: there is no result event to show."));
  // The header stays on here, unlike for a result without a sender: a null event changes nothing
  // in the pop-up.
  EXPECT_TRUE(popup->senderHeader->object().activeSelf());
}

// The shipped result pop-up, read from the content folder.
TEST(ResultEventPopupContentTest, TheShippedPopupShowsAResultAndCloses) {
  eng::Log::SetConsoleEnabled(false);
  // Capturing starts before the engine is built, so messages from loading the content count too.
  eng::LogCapture log;
  eng::Engine engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
  auto original = engine.assets().LoadTemplate("ui/dialogs/ResultEventPopup.json");
  ASSERT_TRUE(original);
  auto* popup = eng::Instantiate(*original)->GetComponent<ResultEventPopup>();
  ASSERT_NE(popup, nullptr);
  popup->PreparePopup(MakeResult(true));
  int closed = 0;
  popup->OnDisappearCompleted = [&closed] { ++closed; };
  popup->Appear();
  engine.RunFor(1);
  ASSERT_TRUE(popup->IsVisible());

  const auto& header = *popup->senderHeader;
  // These are exact layout values, so moving the picture or the texts in the content means
  // changing them here.
  EXPECT_EQ(header.image->GetComponent<eng::RectTransform>()->size(), glm::vec2(125, 125));
  EXPECT_EQ(header.fullNameText->GetComponent<eng::RectTransform>()->anchoredPosition().x, 188);
  EXPECT_EQ(header.subTitleText->GetComponent<eng::RectTransform>()->anchoredPosition().x, 188);

  popup->doneButton->Click();
  engine.RunFor(1);
  EXPECT_EQ(closed, 1);
  // ADD_FAILURE doesn't stop the test, so each line above plain information is listed in one run.
  for (const auto& line : log.Lines())
    if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
}

} // namespace
