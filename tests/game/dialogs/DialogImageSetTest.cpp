/*
 * Checks the picture strip of an image dialog: a page per sprite, a single automatic pass through
 * them, and a touch that ends it. The fixture stops running frames as soon as the pop-up is
 * visible, so the timed tests count from that moment.
 */
#include "DialogFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagingView.h"
#include "game/dialogs/DialogImageButton.h"
#include "game/dialogs/DialogImageSetHandler.h"
#include "game/dialogs/DialogPopupImage.h"

namespace {

using dialog_tests::DialogFixture;

class DialogImageSet : public DialogFixture {
protected:
  DialogImageSet() {
    auto dialog = MakeDialog({{0, {"Nice"}}}, game::DialogType::Image);
    dialog->sprites = {"demo/poster.png", "demo/screen.png", "demo/rug.png"};
    popup = dynamic_cast<game::DialogPopupImage*>(Make(dialog));
    // On failure strip stays null, and the ASSERT_NE that opens each test reports it.
    if (!popup) return;
    strip = popup->dialogImageSet.Get();
    popup->Appear();
    // Show() would run a fixed second and eat into the first page's time. The cap of 600 frames
    // ends the wait if the pop-up never becomes visible.
    for (int frame = 0; frame < 600 && !popup->IsVisible(); ++frame) engine.RunFrames(1);
  }
  int Page() const { return strip->pageScroller->currentPage(); }

  game::DialogPopupImage* popup = nullptr;
  game::DialogImageSetHandler* strip = nullptr;
};

TEST_F(DialogImageSet, OnePicturePerPageInOrder) {
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->imageButtons.size(), 3u);
  EXPECT_EQ(strip->imageButtons[1]->image->sprite, "demo/screen.png");
  EXPECT_EQ(strip->pageScroller->pageCount(), 3);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(DialogImageSet, PagesThroughOnceThenBackToTheFirst) {
  ASSERT_NE(strip, nullptr);
  const int expected[] = {0, 1, 2, 0, 0, 0};
  for (int step = 0; step < 6; ++step) {
    // Pages turn every 1.5 s, so sampling at 0.75, 2.25, 3.75 s and so on lands mid-page, away
    // from the turns.
    engine.RunFor(0.75);
    EXPECT_EQ(Page(), expected[step]) << "at " << (step * 1.5 + 0.75) << " s";
    engine.RunFor(0.75);
  }
}

TEST_F(DialogImageSet, ATouchStopsThePagingWhereItIs) {
  ASSERT_NE(strip, nullptr);
  // Two seconds falls within the second page's time, 1.5 to 3 s.
  engine.RunFor(2);
  ASSERT_EQ(Page(), 1);
  strip->imageButtons[0]->Tap();
  EXPECT_FALSE(strip->isCycleActive);
  // Long enough for four more turns if the cycle were still running.
  engine.RunFor(6);
  EXPECT_EQ(Page(), 1);
}

} // namespace
