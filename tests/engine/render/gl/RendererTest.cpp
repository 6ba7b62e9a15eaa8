// The renderer on hand-built scenes and draw lists: UI quads, clipping,
// alpha, pictures, rich text, render textures, lit meshes, overlay cameras,
// quality levels and particles.
#include "GlTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/model/Light.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/Platform.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;

// Every case runs on OpenGL ES 3.0 and on the desktop OpenGL 3.3 core fallback.
class RendererTest : public gl_test::GlTest, public ::testing::WithParamInterface<bool> {
protected:
  // GetParam() is static, so it may be read here even though the WithParamInterface base is built
  // after GlTest. Options is static as well, because no member of this class exists yet when the
  // window is opened.
  RendererTest() : GlTest(STREAMER_TEST_DATA_DIR, Options(GetParam())) {
    // The source hands out the address of the fixture's own canvas, so a test can change the draw
    // list between two frames without registering it again.
    if (started)
      renderer->AddCanvasSource([this](std::vector<const eng::UiCanvasDraw*>& out) { out.push_back(&canvas); });
  }
  // The fatal assertions sit here and not in the constructor, because ASSERT_ leaves its function
  // with a plain return. The second one checks that the window got the API asked for: had it
  // fallen back to the other one, both parameters would test the same API and still pass.
  void SetUp() override {
    ASSERT_TRUE(started) << "no GL context under the offscreen driver";
    ASSERT_EQ(window.desktopGl(), GetParam());
  }
  static eng::WindowOptions Options(bool desktopGl) {
    eng::WindowOptions options;
    options.preferDesktopGl = desktopGl;
    return options;
  }

  // A quad over reference pixels [x0, x1) x [y0, y1) (1080 x 1920 canvas).
  eng::UiDrawItem& Quad(float x0, float y0, float x1, float y1, eng::Color color) {
    eng::UiDrawItem item;
    item.rect = {{x0, y0}, {x1, y1}};
    item.color = color;
    canvas.items.push_back(item);
    // The reference points into the items vector, so the next Quad or push_back may leave it
    // dangling. Set the extra fields at once, before adding another quad.
    return canvas.items.back();
  }
  // A solid black background means a pixel no mesh reaches reads 0,0,0, which the tests compare
  // against.
  eng::Camera* MakeCamera(const char* name, glm::vec3 position) {
    auto* o = scene->CreateObject(name);
    o->transform().localPosition = position;
    auto* c = o->AddComponent<eng::Camera>();
    c->clearFlags = eng::CameraClear::SolidColor;
    c->backgroundColor = eng::Color::Black();
    return c;
  }
  eng::MeshRenderer* MakeBox(glm::vec3 position, eng::Color color, int layer = 0) {
    auto* o = scene->CreateObject("Box");
    o->layer = layer;
    o->transform().localPosition = position;
    auto* m = o->AddComponent<eng::MeshRenderer>();
    // Each box gets a material of its own, so changing one box's shader or colour leaves the
    // others alone.
    auto material = std::make_shared<eng::Material>();
    material->baseColor = color;
    // Unlit shows baseColor as it is, so a test can expect exact colours without placing a light.
    material->shader = eng::MaterialShader::Unlit;
    m->SetMaterial(material);
    return m;
  }
  // A failure shows the pixel found.
  static ::testing::AssertionResult Near(Rgba c, int r, int g, int b, int tolerance = 8) {
    // Each channel is checked by itself: with the tolerance of 8, an expected 255 accepts 247 and
    // up. Alpha takes no part in the comparison and is only printed on failure.
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pixel is " << c.r << "," << c.g << "," << c.b << "," << c.a
                                         << ", not within " << tolerance << " of " << r << "," << g << "," << b;
  }

  eng::UiCanvasDraw canvas;
};

TEST_P(RendererTest, WithoutCamerasTheScreenIsBlackUnderTheUi) {
  // The window is half the reference size each way, so 540 x 960 becomes 270 x 480 pixels and the
  // last one inside is 269,479. The probe at 271,481 keeps one pixel clear of the edge.
  Quad(0, 0, 540, 960, {1, 0, 0, 1}); // the top-left quarter
  const Picture p = Frame();
  EXPECT_TRUE(Near(p.At(100, 100), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(400, 700), 0, 0, 0));
  EXPECT_TRUE(Near(p.At(269, 479), 255, 0, 0)); // last pixel inside
  EXPECT_TRUE(Near(p.At(271, 481), 0, 0, 0));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_P(RendererTest, ACanvasCoveringTheScreenHidesTheRoomAndTheCanvasesUnderIt) {
  MakeCamera("Camera", {0, 0, -3});
  MakeBox({0, 0, 0}, {1, 0, 0, 1});
  eng::UiCanvasDraw under;
  // The lower sort order puts this canvas beneath the fixture's. It lives on the test's stack
  // while the source keeps its address, so frames may be drawn only while the test body runs.
  under.sortOrder = -1;
  under.items.emplace_back().rect = {{0, 0}, {540, 960}};
  under.items.back().color = {0, 1, 0, 1};
  renderer->AddCanvasSource([&under](std::vector<const eng::UiCanvasDraw*>& out) { out.push_back(&under); });
  // At 0.99 about 1% of the red box comes through, 255 * 0.01 or some 2 to 3 steps, which is why
  // the check below asks only for more than 0. The probe 270,480 is the first pixel beyond the
  // green quad, so green cannot disturb it.
  Quad(0, 0, 1080, 1920, {0, 0, 1, 0.99f});
  Quad(0, 0, 100, 100, {1, 1, 1, 1}); // over the panel
  Picture p = Frame();
  EXPECT_FALSE(renderer->stats().covered);
  EXPECT_GT(renderer->stats().drawCalls, 0);
  EXPECT_GT(p.At(270, 480).r, 0) << "the red box shows through";

  canvas.items.front().color.a = 1;
  p = Frame();
  EXPECT_TRUE(renderer->stats().covered);
  // The UI is still drawn in this frame but is counted apart, in uiDrawCalls, so zero here speaks
  // for the meshes alone.
  EXPECT_EQ(renderer->stats().drawCalls, 0) << "the room is not drawn";
  EXPECT_TRUE(Near(p.At(270, 480), 0, 0, 255, 1));
  EXPECT_TRUE(Near(p.At(20, 20), 255, 255, 255, 1)) << "what the covering canvas draws on top shows";
  // The white corner ends at pixel 50 and the green quad reaches to 270 x 480, so 100,100 is where
  // green would show if the lower canvas came out on top.
  EXPECT_TRUE(Near(p.At(100, 100), 0, 0, 255, 1)) << "the canvas under it is hidden";

  canvas.items.front().rect.max.x = 1000; // the room shows at the right edge again
  Frame();
  EXPECT_FALSE(renderer->stats().covered);
  EXPECT_GT(renderer->stats().drawCalls, 0);
}

TEST_P(RendererTest, ClippedItemsStayInsideTheirMask) {
  // The quad itself fills the screen, so black at the two outer probes, one left of the mask and
  // one below it, can come only from clipping.
  auto& q = Quad(0, 0, 1080, 1920, {0, 1, 0, 1});
  q.clipped = true;
  q.clip = {{200, 200}, {600, 600}}; // screen 100..300
  const Picture p = Frame();
  EXPECT_TRUE(Near(p.At(200, 200), 0, 255, 0));
  EXPECT_TRUE(Near(p.At(50, 200), 0, 0, 0));
  EXPECT_TRUE(Near(p.At(200, 350), 0, 0, 0));
}

TEST_P(RendererTest, AlphaBlendsOverWhatIsBelow) {
  Quad(0, 0, 1080, 1920, {1, 1, 1, 1});
  // Half blue over white leaves 255 * 0.5, about 128, in red and green, while blue stays at 255
  // from both layers.
  Quad(0, 0, 1080, 1920, {0, 0, 1, 0.5f}); // a half-transparent group
  const Picture p = Frame();
  EXPECT_TRUE(Near(p.At(10, 10), 128, 128, 255, 3));
}

TEST_P(RendererTest, PicturesDrawAndAMissingOneIsReportedOnce) {
  Quad(0, 0, 400, 400, eng::Color::White()).sprite = "render/Blue.png";
  Quad(600, 0, 1000, 400, eng::Color::White()).sprite = "render/Missing.png";
  // The second frame asks for the missing picture again, so a count of one shows that the report
  // is not repeated with every frame.
  Frame();
  const Picture p = Frame();
  EXPECT_TRUE(Near(p.At(100, 100), 20, 40, 230, 4));
  EXPECT_TRUE(Near(p.At(400, 100), 0, 0, 0)); // the missing picture draws nothing
  int missing = 0;
  for (const auto& line : log.Lines())
    if (line.text.find("render/Missing.png") != std::string::npos) ++missing;
  EXPECT_EQ(missing, 1);
}

// Quads apart from one another draw in few batches however they
// alternate, while one laid over another still draws after it.
TEST_P(RendererTest, PlainQuadsAndPicturesBatchTogetherYetKeepTheirOrderWhereTheyOverlap) {
  // Each step of 180 holds a plain quad and a picture with a gap of 10 between them, so none of
  // these twelve overlap and they may be reordered freely.
  for (int i = 0; i < 6; ++i) {
    const auto x = static_cast<float>(i) * 180;
    Quad(x, 0, x + 80, 100, {1, 0, 0, 1});
    Quad(x + 90, 0, x + 170, 100, eng::Color::White()).sprite = "render/Blue.png";
  }
  Quad(0, 200, 400, 600, eng::Color::White()).sprite = "render/Blue.png";
  Quad(100, 300, 300, 500, {0, 1, 0, 1}); // over the picture
  Quad(600, 200, 1000, 600, {1, 0, 0, 1});
  Quad(700, 300, 900, 500, eng::Color::White()).sprite = "render/Blue.png"; // over the plain quad
  Frame();
  const Picture p = Frame();
  EXPECT_TRUE(Near(p.At(20, 25), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(65, 25), 20, 40, 230, 4));
  EXPECT_TRUE(Near(p.At(515, 25), 20, 40, 230, 4));
  EXPECT_TRUE(Near(p.At(470, 25), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(25, 125), 20, 40, 230, 4));
  EXPECT_TRUE(Near(p.At(100, 200), 0, 255, 0)) << "the plain quad drawn over the picture";
  EXPECT_TRUE(Near(p.At(325, 125), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(400, 200), 20, 40, 230, 4)) << "the picture drawn over the plain quad";
  // Drawn strictly in list order, the quads would need 14 runs: twelve for the row, whose last run
  // takes in the big picture, one for the two plain quads and one for the last picture. Staying
  // within four takes regrouping, while the overlap probes above catch a regrouping that goes too
  // far.
  EXPECT_LE(renderer->stats().uiDrawCalls, 4) << "16 quads, of two kinds, in four runs";
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// An 8 x 8 checker of single black and white pixels shows exactly only
// when every screen pixel takes one texel: any filtering turns it grey.
TEST_P(RendererTest, PicturesAtTheirOwnSizeDrawPixelForPixel) {
  // Counts the pixels that match the checker exactly, black where x + y is even. Red alone is
  // enough, since the texels are black or white.
  auto exactPixels = [](const Picture& p, int x0, int y0) {
    int exact = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) exact += p.At(x0 + x, y0 + y).r == ((x + y) % 2 ? 255 : 0);
    return exact;
  };
  // Reference 201 to 217 is 100.5 to 108.5 on screen. Left there, each pixel would straddle two
  // texels, so the match is looked for from 101, the next whole pixel.
  Quad(201, 201, 217, 217, eng::Color::White()).sprite = "render/Checker.png"; // 8 px from x = 100.5
  EXPECT_EQ(exactPixels(Frame(), 101, 101), 64) << "moved onto whole pixels, one texel each";
  auto& turned = canvas.items.back();
  turned.rotationDegrees = 90; // a quarter turn still maps texels to pixels, but takes the general path
  const Picture p = Frame();
  EXPECT_GT(p.Count(100, 100, 110, 110, [](Rgba c) { return c.r > 0 && c.r < 255; }), 0) << "filtered";
}

TEST_P(RendererTest, RichTextColoursItsRuns) {
  eng::UiDrawItem item;
  item.kind = eng::UiDrawItem::Kind::Text;
  // The rectangle is 540 x 300 on screen, the same area the counts below search.
  item.rect = {{0, 0}, {1080, 600}};
  item.text = "<color=#FF0000>直播</color>天数";
  item.fontSize = 200;
  item.color = eng::Color::White();
  canvas.items.push_back(item);
  const Picture p = Frame();
  // The thresholds take only nearly solid pixels, leaving out the softened glyph edges where text
  // and background mix.
  const int red = p.Count(0, 0, 540, 300, [](Rgba c) { return c.r > 200 && c.g < 60 && c.b < 60; });
  const int white = p.Count(0, 0, 540, 300, [](Rgba c) { return c.luminance() > 220; });
  EXPECT_GT(red, 1000);
  EXPECT_GT(white, 1000);
  // The red glyphs come first on the line (left half), the white ones after.
  EXPECT_GT(p.Count(0, 0, 270, 300, [](Rgba c) { return c.r > 200 && c.g < 60; }), red / 2);
}

TEST_P(RendererTest, RenderTextureShowsWhatItsCameraSees) {
  eng::Camera* portrait = MakeCamera("Portrait Camera", {0, 0, -5});
  portrait->backgroundColor = {0, 1, 0, 1};
  portrait->targetTexture =
      eng::AssetRef<eng::RenderTexture>(engine.assets().Load<eng::RenderTexture>("render/Portrait.json"));
  // Without the asset the camera would have no texture to draw into and the pixel checks below
  // would mean nothing, so the test stops here.
  ASSERT_TRUE(portrait->targetTexture);
  auto& image = Quad(0, 0, 540, 540, eng::Color::White());
  // The draw item finds the texture by its name, not by the path of the asset it was loaded from.
  image.renderTexture = "Portrait";
  Frame(); // the first frame makes the texture
  const Picture p = Frame();
  EXPECT_TRUE(Near(p.At(100, 100), 0, 255, 0));
  EXPECT_TRUE(Near(p.At(400, 600), 0, 0, 0)); // no camera draws to the screen
}

TEST_P(RendererTest, ATextureCameraDrawingEveryOtherFrameHoldsItsPictureBetween) {
  eng::Camera* portrait = MakeCamera("Portrait Camera", {0, 0, -5});
  portrait->backgroundColor = {0, 1, 0, 1};
  // With 2 the camera draws in frames 1, 3 and 5. The background changes between frames 3 and 4,
  // so green in frame 4 can only be the held picture.
  portrait->drawEvery = 2;
  portrait->targetTexture =
      eng::AssetRef<eng::RenderTexture>(engine.assets().Load<eng::RenderTexture>("render/Portrait.json"));
  auto& image = Quad(0, 0, 540, 540, eng::Color::White());
  image.renderTexture = "Portrait";
  Frame();                                            // a new camera draws at once (frame 1)...
  EXPECT_TRUE(Near(Frame().At(100, 100), 0, 255, 0)); // ...its picture shows; frame 2 holds it
  Frame();                                            // frame 3 draws
  portrait->backgroundColor = {1, 0, 0, 1};
  EXPECT_TRUE(Near(Frame().At(100, 100), 0, 255, 0)) << "frame 4 holds the last picture";
  EXPECT_TRUE(Near(Frame().At(100, 100), 255, 0, 0)) << "frame 5 draws anew";
}

TEST_P(RendererTest, LitBoxFacesTheCameraWithBrightAndShadedSides) {
  MakeCamera("Camera", {0, 0, -4});
  auto* box = MakeBox({0, 0, 0}, {0.9f, 0.2f, 0.2f, 1});
  // The helper's Unlit material would give both faces the same red whatever the light does.
  box->material().shader = eng::MaterialShader::Lit;
  // The turn points an edge of the box at the camera, at column 270, so the probes at 230 and 310
  // land on different faces.
  box->transform().SetLocalEulerAngles({0, 45, 0}); // two faces in view
  auto* sun = scene->CreateObject("Sun");
  // At this angle one face meets the light 15 degrees off straight on, while the other is turned
  // 105 degrees from it and gets no direct light. That gives the wide gap in brightness tested
  // below.
  sun->transform().SetLocalEulerAngles({0, 60, 0}); // light travels towards +Z and +X
  sun->AddComponent<eng::Light>();
  const Picture p = Frame();
  const Rgba left = p.At(230, 480), right = p.At(310, 480);
  EXPECT_GT(left.r, 40); // faces show: outward winding is culled right
  EXPECT_GT(right.r, 40);
  EXPECT_GT(std::abs(left.r - right.r), 30) << "the light falls differently on the two faces";
  EXPECT_TRUE(Near(p.At(10, 10), 0, 0, 0));
}

TEST_P(RendererTest, OverlayCameraDrawsOverTheBaseCamera) {
  eng::Camera* main = MakeCamera("Main", {0, 0, -4});
  // The masks are bits by layer: this camera sees only layer 0 and the overlay only layer 3, so
  // each box belongs to one camera.
  main->cullingMask = 1 << 0;
  eng::Camera* overlay = MakeCamera("Overlay", {0, 0, -4});
  overlay->renderType = eng::CameraRenderType::Overlay;
  // DepthOnly keeps the base camera's colours but forgets its depth. The green box is 6 units away
  // and the red one 4, so with the old depth kept it would be rejected as hidden.
  overlay->clearFlags = eng::CameraClear::DepthOnly;
  overlay->cullingMask = 1 << 3;
  MakeBox({0, 0, 0}, {1, 0, 0, 1}, 0);
  MakeBox({0, 0, 2}, {0, 1, 0, 1}, 3); // behind the red box, but drawn by the overlay
  // An overlay camera draws nothing to the screen until it is added to a base camera, so the first
  // frame is still red.
  EXPECT_TRUE(Near(Frame().At(270, 480), 255, 0, 0));
  main->AddOverlay(overlay);
  EXPECT_TRUE(Near(Frame().At(270, 480), 0, 255, 0));
}

TEST_P(RendererTest, EveryQualityLevelDrawsTheSameScene) {
  MakeCamera("Camera", {0, 0, -4});
  MakeBox({0, 0, 0}, {1, 0, 0, 1});
  auto& platform = engine.Module<eng::Platform>();
  for (int level = 0; level < static_cast<int>(platform.qualityLevels().size()); ++level) {
    // Fatal on purpose: after a refused level the frame would only test the previous one again
    // under the wrong name.
    ASSERT_TRUE(platform.SetQualityLevel(level));
    const Picture p = Frame();
    EXPECT_TRUE(Near(p.At(270, 480), 255, 0, 0)) << platform.quality().name;
    EXPECT_TRUE(Near(p.At(20, 20), 0, 0, 0)) << platform.quality().name;
  }
  // The list is replaced only after the loop, whose bound reads the platform's list anew on each
  // pass.
  platform.SetQualityLevels({{"Sharp", 1, 4, true}});
  EXPECT_TRUE(Near(Frame().At(270, 480), 255, 0, 0)) << "multisampled";
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_P(RendererTest, ParticlesShowAsCameraFacingDots) {
  MakeCamera("Camera", {0, 0, -3});
  auto* o = scene->CreateObject("Sparks");
  auto* ps = o->AddComponent<eng::ParticleSystem>();
  // No emission of its own, so Emit(1) gives exactly the one particle counted below. Zero speed
  // keeps it at the origin, in the centre of the picture, and its lifetime of 10 far outlasts the
  // single frame.
  ps->emissionRate = 0;
  ps->startSpeed = 0;
  ps->startSize = 0.5f;
  ps->startLifetime = 10;
  ps->startColor = {1, 1, 0, 1};
  ps->Emit(1);
  const Picture p = Frame();
  EXPECT_GT(p.At(270, 480).r, 200);
  EXPECT_GT(p.At(270, 480).g, 200);
  EXPECT_LT(p.At(270, 480).b, 40);
  EXPECT_TRUE(Near(p.At(270, 300), 0, 0, 0));
  EXPECT_EQ(renderer->stats().particles, 1);
}

// Bool() runs each test with false and then true, the value passed on as preferDesktopGl. The name
// function must give each parameter a different name, built of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Apis, RendererTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DesktopGl33" : "Es30"; });

} // namespace
