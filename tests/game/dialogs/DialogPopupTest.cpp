/*
 * Follows a dialog pop-up from the buttons it builds to the answer it hands back, then checks the
 * header and texts above them. Buttons, header and texts are made during preparation, so dialog
 * data and publisher settings are changed before Make() or Show() is called. Make() serves checks
 * on the prepared state, while Show() is used where buttons are clicked. Outcomes are read from
 * the recorded answers and from the requests the scripted ad back end received.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dialogs/DialogAnswerButtonRewardedTypeTwo.h"
#include "game/dialogs/DialogDescriptionHandler.h"
#include "game/dialogs/SenderHeaderHandler.h"
#include "game/senders/CharacterDetails.h"

namespace {

using dialog_tests::DialogFixture;
using dialog_tests::PlainAnswer;
using Kind = game::ScriptedAdBackend::Kind;

// ---- Answer slots and button sets -------------------------------------------------

struct SlotCase {
  const char* name;
  std::vector<PlainAnswer> answers;
  int buttonSet; ///< the publisher's dialogPopupButtonSet
  // Expected class names, one per slot and in slot order.
  std::vector<std::string> buttonTypes;
};

class DialogSlots : public DialogFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(DialogSlots, OneButtonPerSlotFromTheChosenSet) {
  // Has to come before Show(), which creates the buttons from the set chosen at that moment.
  game::PelnoFramework::MutableSettings().dialogPopupButtonSet = GetParam().buttonSet;
  auto* popup = Show(MakeDialog(GetParam().answers));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(ButtonTypes(*popup), GetParam().buttonTypes);
  EXPECT_EQ(Errors(), 0);
}

// In the first case answers 0 and 2 share slot 0, so three answers give two buttons. In the
// second, slot 0 is both rewarded and already selected and so is disabled, while slot 1 is only
// rewarded. The last case asks for set 2 and gets the same button as set 0 would give.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogSlots,
    ::testing::Values(
        SlotCase{"ThreeAnswersInTwoSlots",
                 {{0, {"Open"}}, {1, {"Hide"}}, {0, {"Open up"}}},
                 0,
                 {"DialogAnswerButtonRegular", "DialogAnswerButtonRegular"}},
        SlotCase{"ChosenRewardedShowsDisabled",
                 {{0, {"Pay"}, true, true}, {1, {"Watch"}, true}},
                 0,
                 {"DialogAnswerButtonDisabled", "DialogAnswerButtonRewardedTypeOne"}},
        SlotCase{"SecondSet", {{0, {"Watch"}, true}}, 1, {"DialogAnswerButtonRewardedTypeTwo"}},
        SlotCase{"UnknownSetFallsBackToTheFirst", {{0, {"Watch"}, true}}, 2, {"DialogAnswerButtonRewardedTypeOne"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogFixture, ASlotShowsOneOfItsVariantsWithOneOfItsWordings) {
  std::vector<std::string> seen;
  // Slot 0 can show three texts, two from its first variant and one from its second; thirty
  // pop-ups give each of them the chance to turn up.
  for (int run = 0; run < 30; ++run) {
    auto* popup = Make(MakeDialog({{0, {"Open", "Go see"}}, {1, {"Hide"}}, {0, {"Open up"}}}));
    ASSERT_NE(popup, nullptr);
    auto buttons = Buttons(*popup);
    ASSERT_EQ(buttons.size(), 2u);
    // The index is 0 whichever variant was drawn, and slot 1 has a single candidate, so its text
    // is fixed.
    EXPECT_EQ(buttons[0]->answer->index, 0);
    EXPECT_EQ(buttons[1]->textMesh->text(), "Hide");
    seen.push_back(buttons[0]->textMesh->text());
    // Removed at once, so the thirty pop-ups do not pile up on the canvas.
    eng::DestroyImmediate(&popup->object());
  }
  // unique() drops only neighbouring duplicates, so the list is sorted first; that also puts it in
  // the order of the expected list.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Go see", "Open", "Open up"}));
}

TEST_F(DialogFixture, WithoutAButtonSetNoButtonsAreMadeAndTheErrorIsLogged) {
  auto dialog = MakeDialog({{0, {"Open"}}});
  const auto* original = popups->GetPopupTemplateByDialogType("Common");
  // Make() cannot be used, because the sets have to be cleared between creation and preparation.
  auto* popup = popups->Create<game::DialogPopupBase>(nullptr, original);
  ASSERT_NE(popup, nullptr);
  popup->buttonSets.clear();
  popup->PreparePopup(dialog);
  EXPECT_TRUE(Buttons(*popup).empty());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "DialogPopupCommon has no button set: dialog 'ask' cannot be answered"));
}

// ---- Confirming an answer ---------------------------------------------------------

class DialogRegularAnswer : public DialogFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DialogRegularAnswer, ClosesThePopupAndHandsTheAnswerBackOnceItHasDisappeared) {
  const bool advert = GetParam();
  game::PelnoFramework::MutableSettings().hasAdOnAnswerButton = advert;
  // Keeps an advert open until the test completes it, so the state in between can be examined.
  ads->holdAds = true;
  auto dialog = MakeDialog({{0, {"Open"}}, {1, {"Hide"}}});
  auto* popup = Show(dialog);
  ASSERT_NE(popup, nullptr);
  // The raw pointer dangles once the pop-up is destroyed; this reference can still be asked.
  eng::Ref<game::DialogPopupBase> alive(popup);

  Buttons(*popup)[1]->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(ads->Placements(Kind::Interstitial),
            advert ? std::vector<std::string>{"answer_interstitial"} : std::vector<std::string>{});
  if (advert) {
    // While the advert is open the pop-up must stay; closing begins only when the advert
    // completes.
    EXPECT_FALSE(popup->IsDisappearing());
    ads->CompleteInterstitial();
    EXPECT_TRUE(log.Has(eng::LogLevel::Info, "answer_interstitial"));
  }
  EXPECT_TRUE(popup->IsDisappearing());
  EXPECT_TRUE(answered.empty()); // not before it has gone

  engine.RunFor(2);
  ASSERT_EQ(answered.size(), 1u);
  // Compares addresses: the answer handed back is the dialog's own element, not a copy.
  EXPECT_EQ(answered[0], &dialog->responses[1]);
  EXPECT_FALSE(alive); // destroyed after disappearing
}

INSTANTIATE_TEST_SUITE_P(Advert, DialogRegularAnswer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAnswerAdvert" : "WithoutAdvert"; });

TEST_F(DialogFixture, ADeclinedVideoLeavesThePopupOpenForAnotherAnswer) {
  // The video ends without a reward. Ads are not held here, so the back end finishes it without a
  // call from the test.
  ads->watchRewarded = false;
  auto dialog = MakeDialog({{0, {"Watch"}, true}, {1, {"Hide"}}});
  auto* popup = Show(dialog);
  ASSERT_NE(popup, nullptr);
  auto buttons = Buttons(*popup);

  buttons[0]->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(ads->Placements(Kind::Rewarded), std::vector<std::string>{"dialog_pizza_door_rewarded"});
  engine.RunFor(1);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_FALSE(popup->IsDisappearing());
  EXPECT_TRUE(answered.empty());

  // The declined video must have released the confirmation, or this click would be ignored like
  // the ones in the next test.
  buttons[1]->GetComponent<eng::Button>()->Click();
  engine.RunFor(1);
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0], &dialog->responses[1]);
}

// A second press while a video is open must not slip an unpaid rewarded
// answer, or a second answer, through when the first one closes.
TEST_F(DialogFixture, PressesWhileAnAnswerIsBeingConfirmedAreIgnored) {
  ads->holdAds = true;
  auto dialog = MakeDialog({{0, {"Watch"}, true}, {1, {"Hide"}}});
  auto* popup = Show(dialog);
  ASSERT_NE(popup, nullptr);
  auto buttons = Buttons(*popup);

  buttons[0]->GetComponent<eng::Button>()->Click();
  // This plain answer needs no video, so it would close the pop-up at once if it got through. The
  // third click repeats the rewarded one and would add a second request.
  buttons[1]->GetComponent<eng::Button>()->Click();
  buttons[0]->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(ads->requests.size(), 1u);
  EXPECT_FALSE(popup->IsDisappearing());

  // The reward is granted only now, and the single answer recorded must be the one pressed first.
  ads->CompleteRewarded(true);
  engine.RunFor(1);
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0], &dialog->responses[0]);
}

TEST_F(DialogFixture, ADisabledSlotCannotAnswer) {
  auto dialog = MakeDialog({{0, {"Pay"}, true, true}, {1, {"Hide"}}});
  auto* popup = Show(dialog);
  ASSERT_NE(popup, nullptr);
  Buttons(*popup)[0]->GetComponent<eng::Button>()->Click();
  engine.RunFor(1);
  // The click must not even ask for a video, let alone confirm the answer.
  EXPECT_TRUE(ads->requests.empty());
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(answered.empty());
}

TEST_F(DialogFixture, TheSecondRewardedLookGrowsOpenToItsAuthoredSize) {
  game::PelnoFramework::MutableSettings().dialogPopupButtonSet = 1;
  auto dialog = MakeDialog({{0, {"Watch"}, true}});
  // Set before Make(), since preparation is when the button takes its preview picture.
  dialog->responses[0].rewardedPreview = "demo/poster.png";
  auto* popup = Make(dialog);
  ASSERT_NE(popup, nullptr);
  auto* button = dynamic_cast<game::DialogAnswerButtonRewardedTypeTwo*>(Buttons(*popup)[0]);
  ASSERT_NE(button, nullptr);
  // The button begins with no height, although its authored size is already stored in initialSize
  // for the growth to aim at.
  EXPECT_FLOAT_EQ(button->rectTransform->sizeDelta().y, 0);
  EXPECT_EQ(button->rewardedPreviewImage->sprite, "demo/poster.png");
  // Appear() is never called here: the growth needs only passing frames.
  engine.RunFor(1);
  EXPECT_EQ(button->rectTransform->sizeDelta(), button->initialSize);
  // With an authored height of 0 the comparison above would hold without any growth.
  EXPECT_GT(button->initialSize.y, 0);
}

// ---- Header and description -------------------------------------------------------

struct SenderCase {
  const char* id;
  glm::vec2 pictureSize;
  // Expected x of both text lines, which goes with the picture's width: 188 beside a picture 125
  // wide, 340 beside one 270 wide.
  float textX;
  const char* name;
  const char* subTitle;
};

class DialogSenderHeader : public DialogFixture, public ::testing::WithParamInterface<SenderCase> {};

TEST_P(DialogSenderHeader, SizesThePictureAndPlacesTheTexts) {
  // The player's name and title are set in each case, but must appear only when the sender id is
  // "Me"; otherwise the sender's own details are shown.
  data->SetUserName("Zed");
  data->SetUserTitle("Rising Star");
  auto sender = std::make_shared<game::CharacterDetails>();
  sender->id = GetParam().id;
  sender->fullName = "Mom";
  sender->subTitle = "Family";
  sender->image = "demo/avatar.png";
  auto dialog = MakeDialog({{0, {"Hi"}}});
  dialog->senderDetails = sender;
  auto* popup = Make(dialog);
  ASSERT_NE(popup, nullptr);
  game::SenderHeaderHandler& header = *popup->senderHeader;

  EXPECT_EQ(header.image->sprite, "demo/avatar.png");
  EXPECT_EQ(header.image->rectTransform()->sizeDelta(), GetParam().pictureSize);
  for (eng::Text* text : {header.fullNameText.Get(), header.subTitleText.Get()})
    EXPECT_FLOAT_EQ(text->rectTransform()->anchoredPosition().x, GetParam().textX);
  EXPECT_FLOAT_EQ(header.fullNameText->rectTransform()->anchoredPosition().y, 24); // authored y kept
  EXPECT_EQ(header.fullNameText->text(), GetParam().name);
  EXPECT_EQ(header.subTitleText->text(), GetParam().subTitle);
}

// "Followers" differs only in layout: it keeps the name and subtitle from the details.
INSTANTIATE_TEST_SUITE_P(Senders, DialogSenderHeader,
                         ::testing::Values(SenderCase{"Mom", {125, 125}, 188, "Mom", "Family"},
                                           SenderCase{"Followers", {270, 125}, 340, "Mom", "Family"},
                                           SenderCase{"Me", {125, 125}, 188, "Zed", "Rising Star"}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(DialogFixture, TheIconIsTheFirstDefinitionOfItsTypeOrNone) {
  auto dialog = MakeDialog({{0, {"Hi"}}});
  dialog->iconType = game::IconType::Warning;
  auto* popup = Make(dialog);
  ASSERT_NE(popup, nullptr);
  game::SenderHeaderHandler& header = *popup->senderHeader;
  EXPECT_EQ(header.icon->sprite, "stream/emoji/fire.png");
  EXPECT_TRUE(header.icon->enabled());
  // Without an icon the image is disabled, so the one set before does not stay on screen.
  header.SetIcon(game::IconType::None);
  EXPECT_FALSE(header.icon->enabled());
}

TEST_F(DialogFixture, WithoutASenderTheHeaderKeepsItsTemplate) {
  auto* popup = Make(MakeDialog({{0, {"Hi"}}}));
  ASSERT_NE(popup, nullptr);
  // This text comes from the template; a dialog with null senderDetails must leave it alone.
  EXPECT_EQ(popup->senderHeader->fullNameText->text(), "Dizavo");
}

TEST_F(DialogFixture, NoHeadlinesHideTheHeadlineLine) {
  auto dialog = MakeDialog({{0, {"Hi"}}});
  dialog->headlines.clear();
  dialog->texts = {"A", "B"};
  auto* popup = Make(dialog);
  ASSERT_NE(popup, nullptr);
  game::DialogDescriptionHandler& description = *popup->dialogDescription;
  EXPECT_FALSE(description.headerText->object().activeSelf());
  // One of the two texts is drawn at random, so either is accepted.
  EXPECT_TRUE(description.descriptionText->text() == "A" || description.descriptionText->text() == "B");

  // The same handler is filled again: a headline must switch its hidden line back on, while an
  // empty list of texts leaves an empty description.
  description.SetTexts({"Breaking"}, {});
  EXPECT_TRUE(description.headerText->object().activeSelf());
  EXPECT_EQ(description.headerText->text(), "Breaking");
  EXPECT_EQ(description.descriptionText->text(), "");
}

} // namespace
