/*
 * Checks the draw list that the UI hands to a renderer: order, rectangles, clipping, colours,
 * rotation and sliced pictures. Objects are placed relative to the centre of a 1080 x 1920 canvas
 * with y up, while drawn rectangles count pixels from the top left with y down, so the canvas
 * centre is (540, 960). Tests change components, collect the draws and read the items, with no
 * frame run in between. Picture sizes come from a callback, which has to be set before native
 * sizes, aspect fitting or slicing can work.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"

using testing_support::UiFixture;

namespace {

class DrawTest : public UiFixture {
protected:
  // Starts from an empty vector on every call, so a test can change a component and call it again
  // to see the new state alone. The result has one entry per root canvas, lowest sort order first.
  std::vector<eng::UiCanvasDraw> Draw() {
    std::vector<eng::UiCanvasDraw> out;
    eng::CollectUiDraws(out);
    return out;
  }
};

TEST_F(DrawTest, ItemsComeBackToFrontInCanvasPixelsWithYDown) {
  auto* back = ImageAt("Back", nullptr, {0, 0}, {200, 100});
  back->sprite = "ui/back.png";
  auto* label = Rect("Label", &back->object(), {0, 0}, {200, 100})->object().AddComponent<eng::Text>();
  label->SetText("<b>Hi</b>");
  const auto draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].referenceSize, glm::vec2(1080, 1920));
  ASSERT_EQ(draws[0].items.size(), 2u);
  const auto& image = draws[0].items[0];
  EXPECT_EQ(image.kind, eng::UiDrawItem::Kind::Image);
  EXPECT_EQ(image.sprite, "ui/back.png");
  // A 200 x 100 box about (540, 960): 540 - 100 = 440 and 960 - 50 = 910.
  EXPECT_EQ(image.rect.min, glm::vec2(440, 910));
  EXPECT_EQ(image.rect.max, glm::vec2(640, 1010));
  const auto& text = draws[0].items[1];
  EXPECT_EQ(text.kind, eng::UiDrawItem::Kind::Text);
  ASSERT_EQ(text.runs.size(), 1u);
  EXPECT_TRUE(text.runs[0].bold);
  EXPECT_EQ(text.runs[0].text, "Hi");
  // Centred: two bold glyphs of 19.8 at size 36, one line of 43.2.
  EXPECT_NEAR(text.runs[0].offset.x, (200 - 39.6f) / 2, 1e-3);
  EXPECT_NEAR(text.runs[0].offset.y, (100 - 43.2f) / 2, 1e-3);
}

TEST_F(DrawTest, CanvasGroupAlphaMultipliesIntoColours) {
  auto* panel = Rect("Panel", nullptr, {0, 0}, {400, 400});
  panel->object().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* inner = Rect("Inner", &panel->object(), {0, 0}, {400, 400});
  inner->object().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* image = ImageAt("Image", &inner->object(), {0, 0}, {10, 10});
  image->color = {1, 0, 0, 0.8f};
  auto* text = Rect("Text", &inner->object(), {0, 0}, {300, 60})->object().AddComponent<eng::Text>();
  text->SetText("<color=#00FF00>g</color>");
  const auto items = Draw()[0].items;
  ASSERT_EQ(items.size(), 2u);
  // The image's own alpha and both groups multiply: 0.8 x 0.5 x 0.5 = 0.2. The text run starts
  // opaque and ends at 0.25. Red and green stay at 1, so the fade touches alpha only.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
  EXPECT_FLOAT_EQ(items[0].color.r, 1);
  EXPECT_FLOAT_EQ(items[1].runs[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(items[1].runs[0].color.g, 1);
  panel->object().GetComponent<eng::CanvasGroup>()->alpha = 0;
  // A group faded to zero yields no items at all, rather than invisible ones.
  EXPECT_TRUE(Draw()[0].items.empty());
}

TEST_F(DrawTest, MasksAndScrollViewportsClipTheirChildren) {
  auto* mask = ImageAt("Mask", nullptr, {0, 0}, {200, 200});
  // Hiding the mask's picture must not stop it from clipping, so "Inside" becomes the first item.
  mask->object().AddComponent<eng::Mask>()->showMaskGraphic = false;
  ImageAt("Inside", &mask->object(), {0, 0}, {50, 50});
  auto* view = ImageAt("View", nullptr, {0, -500}, {100, 100});
  view->object().AddComponent<eng::ScrollRect>();
  auto* nested = Rect("Window", &view->object(), {0, 0}, {40, 400});
  nested->object().AddComponent<eng::RectMask>();
  ImageAt("Deep", &nested->object(), {0, 0}, {10, 10});
  const auto items = Draw()[0].items;
  ASSERT_EQ(items.size(), 3u); // the mask's own image is hidden
  EXPECT_TRUE(items[0].clipped);
  EXPECT_EQ(items[0].clip.min, glm::vec2(440, 860));
  EXPECT_FALSE(items[1].clipped);                     // the viewport's own image is not clipped by itself
  // The viewport, 500 below the centre, covers x 490 to 590 and y 1410 to 1510. The window in it
  // covers x 520 to 560 and y 1260 to 1660. The overlap takes its x range from the window and its
  // y range from the viewport.
  EXPECT_EQ(items[2].clip.min, glm::vec2(520, 1410)); // the intersection of both
  EXPECT_EQ(items[2].clip.max, glm::vec2(560, 1510));
}

TEST_F(DrawTest, RootCanvasesComeInSortOrder) {
  eng::SceneObject* popup = Make("Popup");
  popup->AddComponent<eng::RectTransform>();
  popup->AddComponent<eng::Canvas>()->sortOrder = 5;
  // The popup was made after the fixture's canvas, yet its lower order must put it first in the
  // list.
  canvas->sortOrder = 7;
  const auto draws = Draw();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sortOrder, 5);
  EXPECT_EQ(draws[1].sortOrder, 7);
}

TEST_F(DrawTest, FillAndRotationReachTheRenderer) {
  auto* bar = ImageAt("Bar", nullptr, {0, 0}, {200, 20});
  bar->fillMethod = eng::ImageFill::Horizontal;
  bar->fillAmount = 0.25f;
  bar->object().transform().SetLocalEulerAngles({0, 0, 30});
  const auto item = Draw()[0].items[0];
  EXPECT_NEAR(item.rect.max.x - item.rect.min.x, 50, 1e-3);
  EXPECT_FLOAT_EQ(item.uvMax.x, 0.25f);
  // The sign flips because y points down in the draw list: 30 degrees one way with y up is -30
  // with y down.
  EXPECT_NEAR(item.rotationDegrees, -30, 1e-3);
  // The pivot is a fraction of the drawn piece, not of the full bar. The bar's centre lies 100
  // pixels from its left edge and the piece is 50 wide, so 100 / 50 = 2, outside the piece.
  EXPECT_NEAR(item.pivot.x, 2.0f, 1e-4); // still turns about the full bar's centre
}

} // namespace

namespace {

TEST_F(DrawTest, PictureSizesComeFromTheRenderer) {
  auto* image = ImageAt("Icon", nullptr, {0, 0}, {100, 100});
  image->sprite = "ui/wide.png";
  EXPECT_FALSE(image->SetNativeSize()) << "headless: no picture sizes";
  ui().SetSpriteSizeSource([](const std::string& s) -> std::optional<glm::vec2> {
    if (s == "ui/wide.png") return glm::vec2(64, 32);
    return std::nullopt;
  });
  image->preserveAspect = true;
  // Collected before the native size is applied, since that resizes the rect to 64 x 32 and would
  // leave nothing to letterbox.
  auto item = Draw()[0].items[0];
  EXPECT_EQ(item.rect.min, glm::vec2(490, 935)); // 100 x 50 letterboxed in 100 x 100
  EXPECT_EQ(item.rect.max, glm::vec2(590, 985));
  ASSERT_TRUE(image->SetNativeSize());
  EXPECT_EQ(image->rectTransform()->size(), glm::vec2(64, 32));
}

} // namespace

namespace {

// A 96 x 96 rounded picture with a 44-pixel border on every side.
class SlicedDrawTest : public DrawTest {
protected:
  SlicedDrawTest() {
    ui().SetSpriteSizeSource([](const std::string& s) -> std::optional<glm::vec2> {
      if (s == "ui/card.png") return glm::vec2(96, 96);
      return std::nullopt;
    });
  }
  // The border is in picture pixels. Two sides take 88 of the 96, which leaves a stretchable
  // middle of 8.
  eng::Image* Card(glm::vec2 size) {
    auto* card = ImageAt("Card", nullptr, {0, 0}, size);
    card->sprite = "ui/card.png";
    card->sliceBorder = {44, 44, 44, 44};
    return card;
  }
};

TEST_F(SlicedDrawTest, CornersKeepTheirSizeWhileTheMiddleStretches) {
  struct Case {
    const char* name;
    glm::vec2 size;
    float sliceScale;
    std::size_t pieces;
    float corner; // drawn side of the top-left corner
  };
  // A corner is drawn at 44 times the slice scale, but never past half the card: 44 x 0.5 = 22,
  // and a 60-pixel card caps it at 30. In that last case the corners meet, so the edges and the
  // middle vanish and four pieces remain instead of nine.
  const Case cases[] = {
      {"larger than the border", {400, 200}, 1, 9, 44},
      {"border drawn at half size", {400, 200}, 0.5f, 9, 22},
      {"smaller than the border: corners shrink, no middle", {60, 60}, 1, 4, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* card = Card(c.size);
    card->sliceScale = c.sliceScale;
    const auto items = Draw()[0].items;
    ASSERT_EQ(items.size(), c.pieces);
    const auto& first = items.front();
    EXPECT_EQ(first.rect.min, glm::vec2(540, 960) - c.size / 2.0f);
    EXPECT_NEAR(first.rect.max.x - first.rect.min.x, c.corner, 1e-4);
    EXPECT_NEAR(first.rect.max.y - first.rect.min.y, c.corner, 1e-4);
    EXPECT_EQ(first.uvMin, glm::vec2(0, 0));
    // The corner shows its full 44 picture pixels even when it is drawn at 22 or 30, so the
    // texture coordinates are the same in all cases.
    EXPECT_NEAR(first.uvMax.x, 44.0f / 96, 1e-6);
    const auto& last = items.back();
    EXPECT_EQ(last.rect.max, glm::vec2(540, 960) + c.size / 2.0f);
    EXPECT_EQ(last.uvMax, glm::vec2(1, 1));
    // Removes the card at once; otherwise the next case would count its pieces too.
    eng::DestroyImmediate(&card->object());
  }
}

TEST_F(SlicedDrawTest, PiecesTurnAboutTheWholeCardsPivot) {
  auto* card = Card({400, 200});
  card->object().transform().SetLocalEulerAngles({0, 0, 90});
  const auto draws = Draw();
  for (const auto& piece : draws[0].items) {
    // Turns the piece's relative pivot back into canvas pixels. The top-left corner starts at
    // (340, 860) and is 44 wide, so its pivot x is 200 / 44, about 4.5, and must lead back to 540.
    // If pieces had pivots of their own, the card would come apart when turned.
    const glm::vec2 pivotPoint = piece.rect.min + piece.pivot * (piece.rect.max - piece.rect.min);
    EXPECT_NEAR(pivotPoint.x, 540, 1e-3);
    EXPECT_NEAR(pivotPoint.y, 960, 1e-3);
  }
}

// A layout group keeps a sliced card's own height: the picture's 96 pixels are no size for it.
TEST_F(SlicedDrawTest, ACardHasNoPreferredSizeOfItsPicture) {
  eng::Image* card = Card({300, 150});
  // Axis 1 is the height, and -1 means no preference. Without a border the picture's own height
  // counts again.
  EXPECT_EQ(card->PreferredSize(1), -1);
  card->sliceBorder = {0, 0, 0, 0};
  EXPECT_EQ(card->PreferredSize(1), 96);
}

TEST_F(SlicedDrawTest, WithoutAPictureSizeTheCardIsOneQuad) {
  // Replaces the source set by the fixture. The border stays set, but it cannot be turned into
  // texture coordinates without the picture's size.
  ui().SetSpriteSizeSource({});
  Card({400, 200});
  EXPECT_EQ(Draw()[0].items.size(), 1u);
}

TEST_F(SlicedDrawTest, AShadowDrawsBehindItsCardSpreadAndMovedAndTakesNoTouches) {
  auto* object = &Rect("Button", nullptr, {0, 0}, {200, 100})->object();
  auto* shadow = object->AddComponent<eng::Shadow>();
  shadow->sprite = "ui/card.png";
  shadow->spread = 20;
  // Offsets use y up, so -10 moves the drawn top edge from 890 down to 900.
  shadow->offset = {0, -10};
  object->AddComponent<eng::Image>()->sprite = "ui/face.png";
  const auto items = Draw()[0].items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].sprite, "ui/card.png");
  EXPECT_EQ(items[0].rect.min, glm::vec2(420, 900)); // 20 past each edge, 10 lower
  EXPECT_EQ(items[0].rect.max, glm::vec2(660, 1040));
  EXPECT_EQ(items[1].sprite, "ui/face.png");
  EXPECT_FALSE(shadow->raycastTarget);
  // The spread shadow is 240 x 140, more than the 88 taken by two borders either way, so it splits
  // into all nine pieces.
  shadow->sliceBorder = {44, 44, 44, 44};
  EXPECT_EQ(Draw()[0].items.size(), 10u) << "nine pieces of shadow, then the face";
}

} // namespace
