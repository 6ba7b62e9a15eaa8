/*
 * Checks a pager that lays its content's children out as pages one viewport wide and moves the
 * scroll view between them. Page changes come from direct calls or from scripted drags, and the
 * tests compare the current page, the reported changes and the strip's real position. A first
 * frame must run before paging, so that the pages have their widths.
 */
#include "UiFixture.h"

#include "engine/ui/PagingView.h"
#include "engine/ui/ScrollRect.h"

using testing_support::UiFixture;

namespace {

class PagingTest : public UiFixture {
protected:
  PagingTest() {
    auto* view = ImageAt("Strip", nullptr, {0, 0}, {800, 600})->rectTransform();
    scroll = view->object().AddComponent<eng::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    content = Make("Content", &view->object())->AddComponent<eng::RectTransform>();
    // Anchored to the left edge and stretched in height; the width starts at zero and is left to
    // the pager.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 0});
    scroll->content = content;
    pager = view->object().AddComponent<eng::PagingView>();
    for (int i = 0; i < 3; ++i) ImageAt("Page", &content->object(), {0, 0}, {10, 10});
    pager->OnPageChanged.Subscribe([this](int p) { changes.push_back(p); });
  }
  // The left edge of the viewport in page widths from the content's left.
  float Shown() const { return (scroll->viewBounds().min.x - scroll->contentBounds().min.x) / 800; }

  eng::ScrollRect* scroll;
  eng::RectTransform* content;
  eng::PagingView* pager;
  std::vector<int> changes;
};

TEST_F(PagingTest, PagesAreLaidOutOneViewportWide) {
  RunFrames(1);
  EXPECT_EQ(pager->pageCount(), 3);
  EXPECT_FLOAT_EQ(content->size().x, 2400);
  EXPECT_FLOAT_EQ(content->object().GetChild(2)->GetComponent<eng::RectTransform>()->size().x, 800);
}

TEST_F(PagingTest, GoToPageSnapsInTheSnapDurationAndReportsTheChange) {
  RunFrames(1);
  pager->GoToPage(2);
  // The page and its event change at once, while the strip is still to move.
  EXPECT_EQ(pager->currentPage(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  RunFor(0.1);
  EXPECT_GT(Shown(), 0.5f);
  EXPECT_LT(Shown(), 2);
  RunFor(0.2);
  EXPECT_NEAR(Shown(), 2, 1e-4);
  EXPECT_FALSE(pager->isSnapping());
  pager->GoToPage(7, false); // clamped to the last page, nothing changes
  EXPECT_EQ(changes, std::vector<int>{2});
  pager->GoToPage(0, false);
  EXPECT_NEAR(Shown(), 0, 1e-4);
}

TEST_F(PagingTest, ASlowDragSnapsToTheNearestPage) {
  RunFrames(1);
  // 560 / 800 is 0.7 of a page, so page 1 is nearer than page 0.
  input().script().Drag(Screen({300, 0}), Screen({-260, 0}), 120); // 560 px left at 280 px/s
  RunFrames(122);
  RunFor(0.5);
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_NEAR(Shown(), 1, 1e-3);
}

TEST_F(PagingTest, AFlickGoesOnePageEvenWhenShort) {
  RunFrames(1);
  // A quarter of a page would snap back by distance alone; the speed makes it turn.
  input().script().Drag(Screen({100, 0}), Screen({-100, 0}), 3); // 200 px in 3 frames
  RunFrames(5);
  RunFor(0.5);
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_EQ(changes.back(), 1);
}

} // namespace
