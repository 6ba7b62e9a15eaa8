#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using testing_support::UiFixture;

namespace {

class DrawTest : public UiFixture {
protected:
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
  EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
  EXPECT_FLOAT_EQ(items[0].color.r, 1);
  EXPECT_FLOAT_EQ(items[1].runs[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(items[1].runs[0].color.g, 1);
  panel->object().GetComponent<eng::CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Draw()[0].items.empty());
}

TEST_F(DrawTest, MasksAndScrollViewportsClipTheirChildren) {
  auto* mask = ImageAt("Mask", nullptr, {0, 0}, {200, 200});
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
  EXPECT_EQ(items[2].clip.min, glm::vec2(520, 1410)); // the intersection of both
  EXPECT_EQ(items[2].clip.max, glm::vec2(560, 1510));
}

TEST_F(DrawTest, RootCanvasesComeInSortOrder) {
  eng::SceneObject* popup = Make("Popup");
  popup->AddComponent<eng::RectTransform>();
  popup->AddComponent<eng::Canvas>()->sortOrder = 5;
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
  EXPECT_NEAR(item.rotationDegrees, -30, 1e-3);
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
  auto item = Draw()[0].items[0];
  EXPECT_EQ(item.rect.min, glm::vec2(490, 935)); // 100 x 50 letterboxed in 100 x 100
  EXPECT_EQ(item.rect.max, glm::vec2(590, 985));
  ASSERT_TRUE(image->SetNativeSize());
  EXPECT_EQ(image->rectTransform()->size(), glm::vec2(64, 32));
}

} // namespace
