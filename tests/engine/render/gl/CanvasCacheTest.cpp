// Busy canvases that stay the same are laid over from a kept picture. The
// picture must look like the canvas drawn, and any change to the draw list
// must show in the very next frame.
#include "GlTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/render/gl/CanvasCache.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;

class CanvasCacheTest : public gl_test::GlTest {
protected:
  CanvasCacheTest() {
    if (started)
      renderer->AddCanvasSource([this](std::vector<const eng::UiCanvasDraw*>& out) { out.push_back(&canvas); });
  }
  void SetUp() override { ASSERT_TRUE(started) << "no GL context under the offscreen driver"; }

  // Overlapping translucent tiles over the whole screen, with a line of text on each row.
  void FillBusy() {
    for (int i = 0; i < 40; ++i) {
      eng::UiDrawItem tile;
      const float x = static_cast<float>(i % 4) * 270, y = static_cast<float>(i / 4) * 192;
      tile.rect = {{x, y}, {x + 300, y + 220}};
      tile.color = {0.2f + 0.02f * static_cast<float>(i), 0.5f, 0.8f, 0.7f};
      canvas.items.push_back(tile);
    }
    for (int row = 0; row < 10; ++row) {
      eng::UiDrawItem line;
      line.kind = eng::UiDrawItem::Kind::Text;
      line.rect = {{40, 40 + 192.0f * static_cast<float>(row)}, {1040, 100 + 192.0f * static_cast<float>(row)}};
      line.text = "<b>viewer</b>: <color=#FFD54A>hello</color> 直播 " + std::to_string(row);
      line.fontSize = 40;
      line.align = eng::UiTextAlign::Left;
      line.color = eng::Color::White();
      canvas.items.push_back(line);
    }
  }
  static int MostApart(const Picture& a, const Picture& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
  }

  eng::UiCanvasDraw canvas;
};

TEST_F(CanvasCacheTest, ASteadyBusyCanvasIsLaidOverFromAPictureThatLooksTheSame) {
  FillBusy();
  const Picture drawn = Frame();
  Frame(); // the second frame in a row draws into the picture
  const Picture kept = Frame();
  EXPECT_EQ(renderer->stats().keptCanvases, 1);
  EXPECT_LE(MostApart(drawn, kept), 2) << "only rounding of the premultiplied picture";
  EXPECT_LE(MostApart(drawn, Frame()), 2);
}

TEST_F(CanvasCacheTest, AnyChangeShowsInTheNextFrame) {
  FillBusy();
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(renderer->stats().keptCanvases, 1);
  canvas.items[0].color = {1, 0, 0, 1}; // the top-left tile turns red
  const Picture changed = Frame();
  EXPECT_EQ(renderer->stats().keptCanvases, 0);
  const Rgba c = changed.At(20, 20);
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.g, 60);
  canvas.items.back().text = "changed";
  Frame();
  EXPECT_EQ(renderer->stats().keptCanvases, 0) << "a new text is drawn, not laid over";
}

TEST_F(CanvasCacheTest, SparseCanvasesAreAlwaysDrawn) {
  eng::UiDrawItem corner;
  corner.rect = {{0, 0}, {100, 100}};
  corner.color = eng::Color::White();
  canvas.items = {corner, corner};
  canvas.items[1].rect = {{980, 1820}, {1080, 1920}}; // far apart: bounds much larger than what they cover
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(renderer->stats().keptCanvases, 0);
}

// A live portrait in a kept canvas: its camera's picture changes under the
// same draw list, and must show every frame, with what lies over it.
TEST_F(CanvasCacheTest, ARenderTextureInAKeptCanvasShowsEveryFrame) {
  auto* lens = scene->CreateObject("Portrait Camera");
  auto* camera = lens->AddComponent<eng::Camera>();
  camera->clearFlags = eng::CameraClear::SolidColor;
  camera->backgroundColor = {0, 1, 0, 1};
  camera->targetTexture =
      eng::AssetRef<eng::RenderTexture>(engine.assets().Load<eng::RenderTexture>("render/Portrait.json"));
  FillBusy();
  eng::UiDrawItem portrait;
  portrait.rect = {{300, 700}, {700, 1100}};
  portrait.color = eng::Color::White();
  portrait.renderTexture = "Portrait";
  canvas.items.insert(canvas.items.begin() + 40, portrait); // over the tiles, under the text
  eng::UiDrawItem frame;                                    // a ring over the portrait's top edge, drawn after it
  frame.rect = {{300, 700}, {700, 740}};
  frame.color = {0, 0, 1, 1};
  canvas.items.push_back(frame);
  const Picture drawn = [&] {
    Frame();
    return Frame();
  }();
  for (int i = 0; i < 2; ++i) Frame();
  ASSERT_EQ(renderer->stats().keptCanvases, 1) << "kept, with a live hole";
  EXPECT_LE(MostApart(drawn, Frame()), 2);

  camera->backgroundColor = {1, 0, 0, 1};
  const Picture changed = Frame();
  EXPECT_EQ(renderer->stats().keptCanvases, 1);
  const Rgba middle = changed.At(250, 480), edge = changed.At(250, 355);
  EXPECT_GT(middle.r, 200) << "this frame's picture of the camera";
  EXPECT_LT(middle.g, 60);
  EXPECT_GT(edge.b, 200) << "the ring drawn over it stays on top";
  EXPECT_LT(edge.r, 60);
  // Outside the portrait the kept picture is as drawn.
  EXPECT_EQ(drawn.At(40, 40).r, changed.At(40, 40).r);
  EXPECT_EQ(drawn.At(500, 900).g, changed.At(500, 900).g);
}

TEST(CoversScreenTest, OnlyAPlainOpaqueUprightQuadOverTheWholeCanvasHidesWhatIsUnder) {
  struct Case {
    const char* what;
    void (*change)(eng::UiDrawItem&, eng::UiCanvasDraw&);
    bool covers;
  };
  const Case cases[] = {
      {"plain and opaque", [](eng::UiDrawItem&, eng::UiCanvasDraw&) {}, true},
      {"past the edges",
       [](eng::UiDrawItem& i, eng::UiCanvasDraw&) {
         i.rect = {{-10, -10}, {1100, 2000}};
       },
       true},
      {"a hair see-through", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.color.a = 0.99f; }, false},
      {"a picture (its pixels may be clear)", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.sprite = "a.png"; },
       false},
      {"a render texture", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.renderTexture = "portrait"; }, false},
      {"turned", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.rotationDegrees = 1; }, false},
      {"clipped", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.clipped = true, i.clip = i.rect; }, false},
      {"a pixel short", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.rect.max.x = 1079; }, false},
      {"text", [](eng::UiDrawItem& i, eng::UiCanvasDraw&) { i.kind = eng::UiDrawItem::Kind::Text; }, false},
      {"in the world", [](eng::UiDrawItem&, eng::UiCanvasDraw& c) { c.worldSpace = true; }, false},
      {"a wider canvas", [](eng::UiDrawItem&, eng::UiCanvasDraw& c) { c.referenceSize.x = 1200; }, false},
  };
  for (const Case& c : cases) {
    eng::UiCanvasDraw canvas;
    eng::UiDrawItem small;
    small.rect = {{0, 0}, {10, 10}};
    small.color = eng::Color::White();
    eng::UiDrawItem panel;
    panel.rect = {{0, 0}, {1080, 1920}};
    panel.color = {0.1f, 0.1f, 0.2f, 1};
    c.change(panel, canvas);
    canvas.items = {small, panel, small};
    EXPECT_EQ(eng::gl::CoversScreen(canvas), c.covers) << c.what;
  }
}

} // namespace
