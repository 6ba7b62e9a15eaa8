/*
 * Checks how rectangles, canvases and transforms combine into positions. Anchors, pivot, offset
 * and size delta give a rectangle in canvas space, the object's own scale, rotation and position
 * apply on top, and the canvas scale or its world setting maps the result to screen pixels or
 * world units. Corner 0 is the bottom left and corner 2 the top right, with y up throughout.
 */
#include "UiFixture.h"

#include <cmath>

using testing_support::UiFixture;

namespace {

// The five inputs of a rectangle, then the bottom-left corner and the size they must give.
struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  glm::vec2 expectMin, expectSize; // canvas space (origin bottom-left of the 1080 x 1920 canvas)
};

class Anchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectangleInItsParent) {
  const auto& c = GetParam();
  auto* rt = Make("R", canvasObject)->AddComponent<eng::RectTransform>();
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetAnchoredPosition(c.anchored);
  rt->SetSizeDelta(c.sizeDelta);
  const auto corners = rt->CanvasCorners();
  EXPECT_NEAR(corners[0].x, c.expectMin.x, 1e-3);
  EXPECT_NEAR(corners[0].y, c.expectMin.y, 1e-3);
  EXPECT_NEAR(rt->size().x, c.expectSize.x, 1e-3);
  EXPECT_NEAR(rt->size().y, c.expectSize.y, 1e-3);
}

// The size is the anchor span plus the size delta: stretched over 1080 with -40 gives 1040, which
// leaves 20 on either side. With "TopLeftPivot" the span is zero, the top edge sits at 1920 - 20 =
// 1900, and a height of 100 puts the bottom at 1800.
INSTANTIATE_TEST_SUITE_P(
    Rect, Anchors,
    ::testing::Values(
        AnchorCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935}, {100, 50}},
        AnchorCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1040, 1900}},
        AnchorCase{"TopLeftPivot", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {10, 1800}, {200, 100}},
        AnchorCase{"BottomStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {0, 30}, {1080, 120}}),
    [](const auto& info) { return info.param.name; });

TEST_F(UiFixture, ScaleAndRotationTurnAboutThePivot) {
  auto* rt = Rect("R", nullptr, {0, 0}, {100, 100});
  rt->object().transform().localScale = {2, 2, 1};
  // Doubled about the centre, the half width is 100, so the left edge moves to 540 - 100.
  EXPECT_NEAR(rt->CanvasCorners()[0].x, 440, 1e-3);
  rt->object().transform().SetLocalEulerAngles({0, 0, 90});
  const auto c = rt->CanvasCorners(); // bottom-left turned to bottom-right
  EXPECT_NEAR(c[0].x, 640, 1e-2);
  EXPECT_NEAR(c[0].y, 860, 1e-2);
}

TEST_F(UiFixture, LocalPositionOffsetsOnTopOfTheAnchors) {
  auto* rt = Rect("R", nullptr, {10, 0}, {100, 100});
  // Added to the anchored position instead of replacing it.
  rt->object().transform().localPosition = {0, 500, 0};
  EXPECT_NEAR(rt->CanvasCorners()[0].y, 960 - 50 + 500, 1e-3);
}

struct ScaleCase {
  glm::vec2 screen;
  float match;
  float factor;
  glm::vec2 canvasSize;
};

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, MatchesWidthOrHeight) {
  const auto& c = GetParam();
  input().SetScreenSize(c.screen);
  canvas->matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4);
  EXPECT_NEAR(canvas->canvasSize().x, c.canvasSize.x, 0.05);
  EXPECT_NEAR(canvas->canvasSize().y, c.canvasSize.y, 0.05);
}

// The factor blends the width ratio and the height ratio, and the canvas is the screen divided by
// it. For 1080 x 2400 the ratios are 1 and 1.25; a match of 0 takes the first, 1 the second, and
// 0.5 their geometric mean, the root of 1.25. So a match of 1 gives 1080 / 1.25 = 864.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasScale,
    ::testing::Values(ScaleCase{{540, 960}, 0.5f, 0.5f, {1080, 1920}}, ScaleCase{{1080, 2400}, 0, 1, {1080, 2400}},
                      ScaleCase{{1080, 2400}, 1, 1.25f, {864, 1920}},
                      ScaleCase{
                          {1080, 2400}, 0.5f, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}}));

// Expand fits the whole reference area at any window shape: one side is the
// reference, the other larger.
TEST_F(UiFixture, ExpandShowsTheWholeReferenceAtAnyShape) {
  // The smaller ratio wins. For 1280 x 720 that is 720 / 1920 = 0.375, and 1280 / 0.375 gives the
  // width of 3413.33.
  canvas->screenMatchMode = eng::CanvasMatchMode::Expand;
  const struct {
    glm::vec2 screen, canvasSize;
  } cases[] = {{{540, 960}, {1080, 1920}},
               {{1280, 720}, {3413.33f, 1920}},
               {{1366, 768}, {3415, 1920}},
               {{1080, 2400}, {1080, 2400}},
               {{400, 700}, {1097.14f, 1920}}};
  for (const auto& c : cases) {
    input().SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->canvasSize().x, c.canvasSize.x, 0.05) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(canvas->canvasSize().y, c.canvasSize.y, 0.05) << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(UiFixture, WorldCornersOfAScreenCanvasAreScreenPixels) {
  input().SetScreenSize({540, 960});
  auto* rt = Rect("R", nullptr, {0, 0}, {100, 100});
  const auto w = rt->GetWorldCorners();
  // At half scale the rectangle is 50 pixels wide about (270, 480), so it starts at 245 and its
  // top is at 505.
  EXPECT_NEAR(w[0].x, 245, 1e-3);
  EXPECT_NEAR(w[2].y, 505, 1e-3);
  EXPECT_NEAR(rt->ScreenCenter().x, 270, 1e-3);
}

TEST_F(UiFixture, WorldSpaceCanvasMapsPixelsToWorldUnits) {
  eng::SceneObject* o = Make("World");
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({200, 100});
  auto* c = o->AddComponent<eng::Canvas>();
  c->renderMode = eng::CanvasRenderMode::WorldSpace;
  // 200 pixels become 2 units, centred on the object's x of 5: from 4 to 6.
  c->pixelsPerUnit = 100;
  o->transform().localPosition = {5, 0, 0};
  auto* child = Rect("Child", o, {0, 0}, {200, 100});
  const auto w = child->GetWorldCorners();
  EXPECT_NEAR(w[0].x, 4, 1e-4);
  EXPECT_NEAR(w[2].x, 6, 1e-4);
  EXPECT_NEAR(w[2].y, 0.5f, 1e-4);
}

} // namespace
