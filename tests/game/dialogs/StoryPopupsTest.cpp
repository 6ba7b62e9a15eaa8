// The pop-up presenter: story events reach the pop-up of their kind, and an
// authoring slip (a dialog type without a template, no result template)
// never leaves the story stuck.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/Button.h"
#include "game/dialogs/ResultEventPopup.h"
#include "game/dialogs/StoryPopups.h"
#include "game/story/ResultPopupEvent.h"

namespace {

using dialog_tests::DialogFixture;

class StoryPopupsTest : public DialogFixture {
protected:
  // Called only by the test that needs it: the fixture's own list has no result template, and the
  // missing-template test depends on that.
  void AddResultTemplate() {
    const char* path = "ui/dialogs/ResultEventPopup.json";
    popups->popupTemplates.emplace_back(path, engine.assets().LoadTemplate(path));
  }
  static std::shared_ptr<game::ResultPopupEvent> Result() {
    // No sender and no headline are set, so this also covers a result that carries only a text.
    auto result = std::make_shared<game::ResultPopupEvent>();
    result->eventId = "after";
    result->texts = {"The pizza was cold."};
    return result;
  }

  game::PopupStoryPresenter presenter;
};

TEST_F(StoryPopupsTest, ADialogShowsInThePopupOfItsType) {
  presenter.ShowDialog(MakeDialog({{0, {"Open"}}}, game::DialogType::Image));
  engine.RunFor(1);
  auto* popup = popups->Get<game::DialogPopupBase>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->DialogType(), game::DialogType::Image);
  EXPECT_TRUE(popup->IsVisible());
}

TEST_F(StoryPopupsTest, ADialogTypeWithoutATemplateShowsAsACommonDialog) {
  // Keeps just the first entry, so the fixture must go on listing the common dialog's template
  // first.
  popups->popupTemplates.resize(1); // the common dialog only
  presenter.ShowDialog(MakeDialog({{0, {"Open"}}}, game::DialogType::Message));
  engine.RunFor(1);
  auto* popup = popups->Get<game::DialogPopupBase>();
  ASSERT_NE(popup, nullptr);
  // Message was asked for, yet the pop-up reports Common: the fallback is a real common dialog,
  // not a Message dialog in another template.
  EXPECT_EQ(popup->DialogType(), game::DialogType::Common);
  EXPECT_TRUE(
      log.Has(eng::LogLevel::Error, "No dialog pop-up serves dialog type 'Message'; showing it as a common dialog"));
}

TEST_F(StoryPopupsTest, AResultClosesOnceAfterDoneAndTheFade) {
  AddResultTemplate();
  int closed = 0;
  presenter.ShowResult(Result(), [&] { ++closed; });
  engine.RunFor(1);
  auto* popup = popups->Get<game::ResultEventPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsVisible());
  popup->doneButton->Click();
  // No time has run since the tap, so a callback fired straight from the click would be caught
  // here.
  EXPECT_EQ(closed, 0) << "the story waits for the pop-up to be gone";
  engine.RunFor(1);
  EXPECT_EQ(closed, 1);
}

TEST_F(StoryPopupsTest, WithoutAResultTemplateTheStoryGoesOnAtOnce) {
  int closed = 0;
  presenter.ShowResult(Result(), [&] { ++closed; });
  // Checked without running a frame: the callback must run inside ShowResult, since there is no
  // pop-up whose closing could call it later and the story would wait forever.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, game::PopupService::kMissingTemplate));
}

} // namespace
