/*
 * Checks that a scrolling list shows a huge number of items through a few reused line views,
 * binding a view when its item comes into range. The list sits on the same object as the
 * ScrollRect, so moving the content and running a frame makes it place and rebind views. The
 * evidence is in two counts: views made by the factory and binds kept by each view. Offsets and
 * heights can be read straight after a call, but views need a frame first.
 */
#include "ScrollFixture.h"

#include "engine/ui/ListItemView.h"
#include "engine/ui/RecyclingListView.h"

using testing_support::ScrollFixture;

namespace {

// A line view that remembers the item it shows and counts its binds.
struct LineView : eng::Component, eng::ListItemView {
  ENG_TYPE(LineView)
  int shown = -1;
  int binds = 0;
  void OnUpdateItem(int index) override {
    shown = index;
    ++binds;
    GetComponent<eng::Text>()->SetText("line " + std::to_string(index));
  }
};
ENG_REFLECT(LineView, eng::Component) {}

class ListTest : public ScrollFixture {
protected:
  ListTest() {
    list = viewport->object().AddComponent<eng::RecyclingListView>();
    list->itemHeight = 120;
    list->viewFactory = [this](eng::SceneObject& parent) {
      ++made;
      eng::SceneObject* o = parent.CreateChild("Line");
      o->AddComponent<eng::RectTransform>();
      // Text has to be here before the first bind, since OnUpdateItem writes straight to it.
      o->AddComponent<eng::Text>();
      o->AddComponent<LineView>();
      return o;
    };
  }
  // Every live view shows the item under it.
  void ExpectViewsMatchItems() {
    int active = 0;
    for (const auto& child : content->object().children()) {
      if (!child->activeSelf()) continue;
      ++active;
      auto* view = child->GetComponent<LineView>();
      const auto* rt = child->GetComponent<eng::RectTransform>();
      // Turns the pivot's position into a distance from the content's top: with height 120 and a
      // centred pivot, item 0 has y -60, giving 60 - 120 * 0.5 = 0.
      const float top = -rt->anchoredPosition().y - rt->sizeDelta().y * (1 - rt->pivot().y);
      EXPECT_FLOAT_EQ(top, list->ItemTop(view->shown));
      EXPECT_EQ(child->GetComponent<eng::Text>()->text(), "line " + std::to_string(view->shown));
    }
    // Catches views left active after their item went out of range, as well as items without a
    // view.
    EXPECT_EQ(active, list->lastVisible() - list->firstVisible() + 1);
  }
  eng::RecyclingListView* list;
  int made = 0;
};

TEST_F(ListTest, AHundredThousandItemsUseAHandfulOfViews) {
  list->SetItemCount(100000);
  RunFrames(1);
  EXPECT_FLOAT_EQ(content->size().y, 100000 * 120.0f);
  EXPECT_EQ(list->firstVisible(), 0);
  EXPECT_EQ(list->lastVisible(), 9); // 1000 / 120 -> items 0..8 in sight, plus one
  ExpectViewsMatchItems();
  const int views = made;
  EXPECT_LE(views, 12);
  // Goes far down, almost to the end and back. The total height of 12,000,000 is below 2^24, so a
  // float still holds whole pixels exactly.
  for (float y : {500.0f, 60000.0f, 6'000'000.0f, 11'998'000.0f, 300.0f}) {
    content->SetAnchoredPosition({0, y});
    RunFrames(1);
    ExpectViewsMatchItems();
  }
  EXPECT_LE(made, views + 2) << "views are reused, not made again";
  // 300 / 120 puts item 2 at the top edge, and the range keeps one more before it.
  EXPECT_EQ(list->firstVisible(), 1);
}

TEST_F(ListTest, ScrollingOneItemRebindsOnlyTheViewThatCameIntoSight) {
  list->SetItemCount(1000);
  RunFrames(1);
  int before = 0;
  for (const auto& c : content->object().children()) before += c->GetComponent<LineView>()->binds;
  content->SetAnchoredPosition({0, 240}); // items 0..9 in view before, 1..11 now
  RunFrames(1);
  int after = 0;
  for (const auto& c : content->object().children()) after += c->GetComponent<LineView>()->binds;
  // 240 + 1000 ends in item 10, plus one is 11, so items 10 and 11 are bound. The sums take in
  // inactive views too, so a bind on a reused view is counted.
  EXPECT_EQ(after - before, 2);
  EXPECT_NE(list->ViewFor(11), nullptr);
  EXPECT_EQ(list->ViewFor(0), nullptr);
}

TEST_F(ListTest, PerItemHeightsAndAppending) {
  list->SetItemHeights({100, 300, 50});
  list->spacing = 10;
  EXPECT_FLOAT_EQ(list->ItemTop(2), 100 + 300 + 20);
  list->AddItem(200);
  EXPECT_FLOAT_EQ(list->contentHeight(), 650 + 3 * 10);
  list->SetItemHeight(0, 10);
  EXPECT_FLOAT_EQ(list->ItemTop(1), 20);
  RunFrames(1);
  ExpectViewsMatchItems();
}

TEST_F(ListTest, ScrollToItemAlignsItAndStaysInBounds) {
  list->SetItemCount(500);
  list->ScrollToItem(100);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 12000);
  list->ScrollToItem(100, 1); // at the bottom of the viewport
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 12000 - (1000 - 120));
  list->ScrollToItem(499);
  // Item 499 starts at 59880, but scrolling stops at 59000, where the content's end meets the
  // viewport's bottom.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500 * 120 - 1000);
  RunFrames(1);
  EXPECT_EQ(list->lastVisible(), 499);
  ExpectViewsMatchItems();
}

TEST_F(ListTest, GrowingTheListBindsNewLinesAsTheyArrive) {
  for (int i = 0; i < 4; ++i) list->AddItem();
  RunFrames(1);
  EXPECT_EQ(list->lastVisible(), 3);
  list->AddItem();
  RunFrames(1);
  EXPECT_EQ(list->lastVisible(), 4);
  ExpectViewsMatchItems();
  list->RefreshAll();
  RunFrames(1);
  ExpectViewsMatchItems();
}

TEST_F(ListTest, NoTemplateLogsOnce) {
  list->viewFactory = nullptr;
  list->SetItemCount(3);
  RunFrames(3);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

} // namespace

namespace {

TEST_F(ListTest, ANewItemCountRebindsEveryView) {
  list->SetItemCount(10);
  RunFrames(1);
  std::vector<int> before;
  for (int i = 0; i < 4; ++i) before.push_back(list->ViewFor(i)->GetComponent<LineView>()->binds);
  list->SetItemCount(4); // a new chat: lines 0..3 are other data now
  RunFrames(1);
  // The indices stay the same, so a list that compared indices alone would skip these binds;
  // exactly one more also rules out binding twice.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->ViewFor(i)->GetComponent<LineView>()->binds, before[i] + 1) << i;
  ExpectViewsMatchItems();
}

} // namespace
