#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

using testing_support::UiFixture;

namespace {

class LayoutTest : public UiFixture {
protected:
  // A column at the canvas's top-left with three 100-high children.
  LayoutTest() {
    column = Rect("Column", nullptr, {0, 0}, {400, 1000});
    column->SetAnchors({0, 1}, {0, 1});
    column->SetPivot({0, 1});
    group = column->object().AddComponent<eng::VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    group->controlChildWidth = true;
    for (const char* n : {"A", "B", "C"}) {
      auto* rt = Rect(n, &column->object(), {0, 0}, {50, 100});
      children.push_back(rt);
    }
  }
  // Child's top-left relative to the column's top-left (y down).
  glm::vec2 TopLeft(eng::RectTransform* rt) const {
    const auto c = rt->CanvasCorners()[1], origin = column->CanvasCorners()[1];
    return {c.x - origin.x, origin.y - c.y};
  }

  eng::RectTransform* column;
  eng::VerticalLayoutGroup* group;
  std::vector<eng::RectTransform*> children;
};

TEST_F(LayoutTest, ColumnStacksChildrenWithPaddingAndSpacing) {
  RunFrames(1);
  EXPECT_EQ(TopLeft(children[0]), glm::vec2(10, 30));
  EXPECT_EQ(TopLeft(children[1]), glm::vec2(10, 135));
  EXPECT_EQ(TopLeft(children[2]), glm::vec2(10, 240));
  // Widths are controlled: the column's width less the side padding; forced expansion fills it.
  EXPECT_FLOAT_EQ(children[0]->size().x, 370);
  EXPECT_FLOAT_EQ(children[2]->size().y, 100);
}

TEST_F(LayoutTest, AlignmentPlacesTheSpareRoom) {
  group->childAlignment = eng::UiTextAlign::Bottom;
  column->MarkLayoutDirty();
  RunFrames(1);
  // Room below the padding: 1000 - 70 = 930; children take 310; 620 spare goes above.
  EXPECT_FLOAT_EQ(TopLeft(children[0]).y, 30 + 620);
}

TEST_F(LayoutTest, FitterSizesTheColumnToItsChildren) {
  auto* fitter = column->object().AddComponent<eng::ContentSizeFitter>();
  fitter->verticalFit = eng::FitMode::PreferredSize;
  RunFrames(1);
  EXPECT_FLOAT_EQ(column->size().y, 30 + 3 * 100 + 2 * 5 + 40);
  children[1]->object().SetActive(false);
  RunFrames(1);
  EXPECT_FLOAT_EQ(column->size().y, 30 + 2 * 100 + 5 + 40);
  EXPECT_EQ(TopLeft(children[2]), glm::vec2(10, 135));
}

// A child that fits its own content (a nested column) takes its height
// before the column places it: in one pass, the ones after it follow it.
TEST_F(LayoutTest, AChildThatFitsItsContentIsPlacedAtItsFittedSize) {
  auto* inner = children[0]->object().AddComponent<eng::VerticalLayoutGroup>();
  inner->childForceExpandHeight = false;
  children[0]->object().AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::FitMode::PreferredSize;
  for (const char* n : {"A1", "A2"}) Rect(n, &children[0]->object(), {0, 0}, {50, 20});
  RunFrames(1);
  EXPECT_FLOAT_EQ(children[0]->size().y, 40);
  EXPECT_EQ(TopLeft(children[1]), glm::vec2(10, 30 + 40 + 5));
}

TEST_F(LayoutTest, ControlledHeightsFollowTextAndLayoutElements) {
  group->controlChildHeight = true;
  auto* text = children[0]->object().AddComponent<eng::Text>();
  text->SetFontSize(50);
  text->SetText("one line");
  auto* element = children[1]->object().AddComponent<eng::LayoutElement>();
  element->preferredHeight = 77;
  RunFrames(1);
  EXPECT_FLOAT_EQ(children[0]->size().y, 60); // 1.2 x 50
  EXPECT_FLOAT_EQ(children[1]->size().y, 77);
  EXPECT_FLOAT_EQ(children[2]->size().y, 0); // nothing to say: no preferred size
  text->SetText("a much longer text that wraps over the column");
  RunFrames(1);
  EXPECT_FLOAT_EQ(children[0]->size().y, 240); // four lines at 370 wide
}

TEST_F(LayoutTest, FlexibleChildrenShareTheSpareRoom) {
  group->controlChildHeight = true;
  group->childForceExpandHeight = true;
  RunFrames(1);
  // 930 of room less two gaps, shared equally by three children of no size.
  EXPECT_NEAR(children[0]->size().y, (930 - 10) / 3.0f, 1e-3);
}

TEST_F(UiFixture, RowWithTextsFitsItsWidth) {
  auto* row = Rect("Row", nullptr, {0, 0}, {10, 80});
  auto* h = row->object().AddComponent<eng::HorizontalLayoutGroup>();
  h->spacing = 10;
  h->controlChildWidth = true;
  h->childForceExpandWidth = false;
  row->object().AddComponent<eng::ContentSizeFitter>()->horizontalFit = eng::FitMode::PreferredSize;
  for (const char* word : {"abc", "de"}) {
    auto* t = Rect(word, &row->object(), {0, 0}, {0, 80})->object().AddComponent<eng::Text>();
    t->SetFontSize(40);
    t->SetText(word);
  }
  RunFrames(1);
  EXPECT_FLOAT_EQ(row->size().x, 60 + 10 + 40);
}

TEST_F(LayoutTest, OnlyDirtyLayoutsAreRebuilt) {
  RunFrames(1);
  const int before = ui().layoutRebuilds();
  RunFrames(5);
  EXPECT_EQ(ui().layoutRebuilds(), before) << "nothing changed, nothing rebuilt";
  children[0]->SetAnchoredPosition({3, 3}); // a move is not a layout change
  RunFrames(1);
  EXPECT_EQ(ui().layoutRebuilds(), before);
  children[0]->SetSizeDelta({50, 150});
  RunFrames(1);
  EXPECT_EQ(ui().layoutRebuilds(), before + 1);
  EXPECT_EQ(TopLeft(children[1]), glm::vec2(10, 185));
}

TEST_F(LayoutTest, RebuildNowAppliesAtOnce) {
  children[0]->SetSizeDelta({50, 10});
  ui().RebuildLayoutNow(*children[0]);
  EXPECT_EQ(TopLeft(children[1]), glm::vec2(10, 45));
}

} // namespace
