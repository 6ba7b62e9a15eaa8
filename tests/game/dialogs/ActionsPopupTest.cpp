/*
 * Drives the tabbed actions pop-up, first on a small authored fixture and then on the shipped
 * content. The fixture opens the pop-up in its constructor without running a frame, so a test
 * begins with tab 0 selected and its buttons about to pop in. Tests then press tabs, advance time
 * and read page pointers, button scales and listener counts; those that need settled buttons run
 * time past the stagger first. The content suite has its own engine, bypasses the pop-up service
 * by instantiating templates directly, and accepts a log of Info lines only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Loader.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dialogs/ActionPopupButton.h"
#include "game/dialogs/ActionPopupSelectionButton.h"
#include "game/dialogs/ActionSubPopup.h"
#include "game/dialogs/ActionsPopup.h"
#include "game/ui/PopupService.h"
#include "game/ui/UiTest.h"

namespace {

using game::ActionPopupButton;
using game::ActionPopupSelectionButton;
using game::ActionsPopup;
using game::ActionSubPopup;

// The fixture pop-up: tab A (initial) opens page "A" with three buttons,
// tab B page "B" with two, and tab Empty has no page.
class ActionsPopupTest : public game_tests::UiTest {
protected:
  static constexpr const char* kTemplate = "dialogs/actions_popup.json";

  // The canvas object is inactive while the service is added and given its template, so activation
  // comes with the list already filled. Create() needs that entry to build the pop-up.
  ActionsPopupTest() {
    ui->SetActive(false);
    auto* popups = ui->AddComponent<game::PopupService>();
    popups->popupTemplates.emplace_back(kTemplate, engine.assets().LoadTemplate(kTemplate));
    ui->SetActive(true);
    popup = popups->Create<ActionsPopup>();
    popup->Appear();
  }
  // The time scale is set through a static call, so it is put back to 1 here for whichever test
  // runs next.
  ~ActionsPopupTest() override { eng::Time::SetTimeScale(1); }

  ActionPopupSelectionButton& Tab(int i) const { return *popup->selectionButtons[static_cast<size_t>(i)]; }
  static void Press(ActionPopupSelectionButton& tab) { tab.OnPointerDown(eng::PointerEvent{}); }
  // Reads the page shown at the moment of the call, so the result changes with the tab. It
  // dereferences SpawnedSubPopup(), which is null on a tab without a page, so it must not be
  // called there.
  std::vector<ActionPopupButton*> Buttons() const {
    std::vector<ActionPopupButton*> out;
    for (const auto& b : popup->SpawnedSubPopup()->ActionButtons()) out.push_back(b.Get());
    return out;
  }
  // The x axis stands in for the whole scale; y and z are not looked at.
  static float Scale(const ActionPopupButton* b) { return b->transform().localScale.x; }

  game::ActionsPopup* popup = nullptr;
};

// No frame is run before these checks: the page has to exist, active and parented, by the time the
// fixture's constructor ends.
TEST_F(ActionsPopupTest, OpeningShowsTheInitialTabsPageUnderTheHolder) {
  ASSERT_NE(popup->SpawnedSubPopup(), nullptr);
  EXPECT_EQ(popup->PreSelectionButton(), &Tab(0));
  EXPECT_EQ(popup->SpawnedSubPopup()->ID(), "A");
  EXPECT_EQ(popup->SpawnedSubPopup()->object().parent(), &popup->subPopupHolder->object());
  EXPECT_TRUE(popup->SpawnedSubPopup()->object().activeInHierarchy());
  EXPECT_EQ(popup->CreatedSubPopups().size(), 1u);
  EXPECT_EQ(Buttons().size(), 3u); // found below the page, none authored
}

// Each button starts at scale 0 and starts growing 0.18 s after the one
// before it, in real time: a slowed game does not slow the pop-in.
TEST_F(ActionsPopupTest, ButtonsPopInOneAfterAnotherOnUnscaledTime) {
  // At quarter speed, a stagger on scaled time would start the second button at 0.72 s instead of
  // 0.18 s, far outside the tolerance used below.
  eng::Time::SetTimeScale(0.25f);
  const auto buttons = Buttons();
  for (const auto* b : buttons) EXPECT_EQ(Scale(b), 0);
  // -1 marks a button not yet seen growing, so only its first frame with a positive scale is
  // recorded.
  std::vector<double> growing(buttons.size(), -1);
  // Sixty frames make one second: the last of three buttons is due at 0.36 s, which leaves it time
  // to reach full size.
  for (int frame = 1; frame <= 60; ++frame) {
    RunFrames(1);
    for (size_t i = 0; i < buttons.size(); ++i)
      if (growing[i] < 0 && Scale(buttons[i]) > 0) growing[i] = frame / 60.0;
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The tolerance is one and a half frames, 0.025 s. The third button is due at 0.36 s, so
    // growth first seen on frame 21, 22 or 23 passes.
    EXPECT_NEAR(growing[i], 0.18 * static_cast<double>(i), 1.5 / 60) << "button " << i;
    EXPECT_FLOAT_EQ(Scale(buttons[i]), 1) << "button " << i;
  }
}

TEST_F(ActionsPopupTest, TheSelectedTabLooksRaisedAndTheOthersFlat) {
  RunFor(0.5);
  Press(Tab(1));
  // Size, colour and alpha are compared with their exact end values, so any transition on either
  // tab has to be over after this wait.
  RunFor(0.3);
  // Only the tab just left and the tab just pressed are compared; the third one takes no part.
  for (int i = 0; i < 2; ++i) {
    const bool selected = i == 1;
    auto& tab = Tab(i);
    SCOPED_TRACE(tab.object().name);
    EXPECT_EQ(tab.GetComponent<eng::RectTransform>()->size(),
              selected ? ActionPopupSelectionButton::kSelectedSize : ActionPopupSelectionButton::kUnselectedSize);
    EXPECT_EQ(tab.background->color, selected ? tab.selectionBgColor : tab.InitialBgColor());
    EXPECT_FLOAT_EQ(tab.text->alpha(), selected ? 1 : 0);
    EXPECT_EQ(tab.icon->object().activeSelf(), !selected);
  }
  EXPECT_NE(Tab(1).InitialBgColor(), Tab(1).selectionBgColor); // the check above means something
}

TEST_F(ActionsPopupTest, PressingTheSelectedTabAgainChangesNothing) {
  // The first pop-in must be over, or a scale below 1 after the press could not be told from a
  // restarted one.
  RunFor(1);
  ActionSubPopup* page = popup->SpawnedSubPopup();
  Press(Tab(0));
  RunFrames(1);
  EXPECT_EQ(popup->SpawnedSubPopup(), page);
  EXPECT_EQ(popup->CreatedSubPopups().size(), 1u);
  for (const auto* b : Buttons()) EXPECT_FLOAT_EQ(Scale(b), 1); // no second pop-in
}

TEST_F(ActionsPopupTest, ReturningToATabReusesItsPageAndPopsItsButtonsInAgain) {
  RunFor(0.6);
  ActionSubPopup* pageA = popup->SpawnedSubPopup();
  Press(Tab(1));
  RunFor(0.6);
  ActionSubPopup* pageB = popup->SpawnedSubPopup();
  ASSERT_NE(pageB, pageA);
  // The page left behind is deactivated, not destroyed, which is what lets the same pointer come
  // back further down.
  EXPECT_FALSE(pageA->object().activeSelf());

  Press(Tab(0));
  EXPECT_EQ(popup->SpawnedSubPopup(), pageA);
  EXPECT_EQ(popup->CreatedSubPopups().size(), 2u);
  EXPECT_FALSE(pageB->object().activeSelf());
  EXPECT_EQ(popup->subPopupHolder->object().childCount(), 2u); // no second copy of page A
  // Read straight after the press, with no frame in between: the scales have to be reset by the
  // switch itself, or the reused buttons would be drawn once at full size.
  for (const auto* b : Buttons()) EXPECT_EQ(Scale(b), 0);
  RunFor(0.8);
  for (const auto* b : Buttons()) EXPECT_FLOAT_EQ(Scale(b), 1);
}

TEST_F(ActionsPopupTest, FiringAnActionClosesThePopupOnceAndStopsListening) {
  RunFor(0.6);
  ActionPopupButton* fired = Buttons()[1];
  int fires = 0;
  fired->OnActionFire.Subscribe([&fires] { ++fires; });
  fired->GetComponent<eng::Button>()->Click();

  EXPECT_EQ(fires, 1);
  EXPECT_TRUE(popup->IsDisappearing());
  // Both kinds of listener must be gone while the pop-up is still disappearing, since tabs and
  // buttons exist until it is destroyed.
  for (const auto& tab : popup->selectionButtons) EXPECT_EQ(tab->OnSelected.ListenerCount(), 0u);
  // The one listener left on the fired button is the test's own counter; the pop-up's must be gone
  // from each button.
  for (const auto* b : Buttons()) EXPECT_EQ(b->OnActionFire.ListenerCount(), b == fired ? 1u : 0u);

  Press(Tab(1)); // a late press no longer changes the page
  EXPECT_EQ(popup->CreatedSubPopups().size(), 1u);
  // A Ref turns false when its object is destroyed, so the wait can watch for the end without
  // touching a dangling pointer. A time above 0 means the pop-up outlived the click.
  eng::Ref<ActionsPopup> alive(popup);
  EXPECT_GT(SecondsUntil([&] { return !alive; }), 0);
}

// A page left for another tab no longer closes the pop-up, and a page shown
// again hears each tap once however often it was enabled.
TEST_F(ActionsPopupTest, OnlyTheShownPageClosesThePopupAndEachTapFiresOnce) {
  RunFor(0.6);
  ActionPopupButton* firstOfA = Buttons()[0];
  Press(Tab(1));
  // Raised directly because the button's page is now inactive. A listener left over from the first
  // showing would close the pop-up here.
  firstOfA->OnActionFire.Raise();
  EXPECT_FALSE(popup->IsDisappearing());

  Press(Tab(0));
  RunFor(0.6);
  int fires = 0;
  firstOfA->OnActionFire.Subscribe([&fires] { ++fires; });
  // Page A has been enabled twice by now; a click handler added on each enabling and not removed
  // would count 2.
  firstOfA->GetComponent<eng::Button>()->Click();
  EXPECT_EQ(fires, 1);
  EXPECT_TRUE(popup->IsDisappearing());
}

TEST_F(ActionsPopupTest, ATabWithoutAPageSaysSoAndShowsNone) {
  ActionSubPopup* pageA = popup->SpawnedSubPopup();
  Press(Tab(2));
  // The tab still becomes the selected one, and the old page is hidden instead of staying under
  // the wrong tab.
  EXPECT_EQ(popup->PreSelectionButton(), &Tab(2));
  EXPECT_EQ(popup->SpawnedSubPopup(), nullptr);
  EXPECT_FALSE(pageA->object().activeSelf());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "ActionsPopup: tab 'TabEmpty' has no page to show."));

  Press(Tab(0)); // the pop-up still works
  EXPECT_EQ(popup->SpawnedSubPopup(), pageA);
}

TEST_F(ActionsPopupTest, AButtonShowsItsTitleAndTheAmountAbbreviated) {
  ActionPopupButton* b = Buttons()[0];
  b->SetTitle("Dance break");
  b->SetAmount(12345);
  EXPECT_EQ(b->title->text(), "Dance break");
  // 12345 is 12.345 thousand, shown rounded to two decimals; 250 further down gets no suffix.
  EXPECT_EQ(b->moneyAmount->text(), "12.35k");
  b->SetAmount(250);
  EXPECT_EQ(b->moneyAmount->text(), "250");
}

// The shipped actions pop-up and its pages, read from the content folder.
class ActionsContentTest : public ::testing::Test {
protected:
  ActionsContentTest() : engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content")) {
    eng::Log::SetConsoleEnabled(false);
  }
  // Declared before the engine, so it is constructed first and destroyed last and exists for the
  // engine's whole life.
  eng::LogCapture log;
  eng::Engine engine;
};

TEST_F(ActionsContentTest, TheShippedPopupOpensOnItsInitialTabWithItsButtons) {
  for (const char* page :
       {"ui/dialogs/ActionsPageFun.json", "ui/dialogs/ActionsPageCare.json", "ui/dialogs/ActionsPageGifts.json"}) {
    auto original = engine.assets().LoadTemplate(page);
    ASSERT_TRUE(original) << page;
    auto* copy = eng::Instantiate(*original);
    ASSERT_TRUE(copy && copy->GetComponent<ActionSubPopup>()) << page;
    EXPECT_FALSE(copy->GetComponent<ActionSubPopup>()->ActionButtons().empty()) << page;
  }
  auto original = engine.assets().LoadTemplate("ui/dialogs/ActionsPopup.json");
  ASSERT_TRUE(original);
  auto* popup = eng::Instantiate(*original)->GetComponent<ActionsPopup>();
  ASSERT_NE(popup, nullptr);
  popup->Appear();
  // One second gives the pop-up time to finish appearing, which IsVisible() depends on.
  engine.RunFor(1);
  EXPECT_TRUE(popup->IsVisible());
  ASSERT_NE(popup->SpawnedSubPopup(), nullptr);
  EXPECT_TRUE(popup->PreSelectionButton()->IsInitial());
  EXPECT_FALSE(popup->SpawnedSubPopup()->ActionButtons().empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  // Goes further than the error count: a warning fails the test too, and its text is reported.
  for (const auto& line : log.Lines())
    if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
}

} // namespace
