// The demo room through the windowed runner's screenshot path: a lit room,
// the top panel with its CJK text and colour emoji, the go-live button.
#include <filesystem>
#include <set>

#include <unistd.h>

#include "GlLeakSuppressions.h"
#include "GlTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RunWindowed.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/ui/UiSystem.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;

struct Shot {
  Picture picture;
  std::vector<eng::UiCanvasDraw> canvases;
  int errors = 0;
};

Shot RenderDemo(const std::string& png, int frames) {
  gl_test::UseHeadlessDrivers();
  eng::LogCapture log;
  Shot shot;
  {
    eng::EngineConfig config;
    config.contentRoot = STREAMER_SOURCE_DIR "/content";
    eng::Engine engine(config);
    engine.scenes().LoadBuildList();
    engine.scenes().LoadScene("scenes/Demo.json");
    eng::WindowOptions options;
    options.screenshotPath = png;
    options.frames = frames;
    options.dataFolder = testing::TempDir();
    EXPECT_EQ(eng::RunWindowed(engine, options), 0);
    if (auto* ui = eng::UiSystem::Find()) ui->CollectDraws(shot.canvases);
    EXPECT_GE(engine.Module<eng::RenderWorld>().meshes.size(), 20u);
  }
  shot.errors = log.Count(eng::LogLevel::Error);
  for (const auto& line : log.Lines())
    if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
  if (auto picture = gl_test::LoadPicture(png)) shot.picture = std::move(*picture);
  return shot;
}

// Test processes may run side by side: each writes its own files.
std::string ShotPath(const char* name) {
  return (std::filesystem::path(testing::TempDir()) / (std::string(name) + "-" + std::to_string(getpid()) + ".png"))
      .string();
}

// The screen rectangle of the first text item containing `text`.
bool FindText(const Shot& shot, const std::string& text, int box[4]) {
  for (const auto& canvas : shot.canvases) {
    const float scale = static_cast<float>(shot.picture.width) / canvas.referenceSize.x;
    for (const auto& item : canvas.items) {
      if (item.kind != eng::UiDrawItem::Kind::Text || item.text.find(text) == std::string::npos) continue;
      box[0] = static_cast<int>(item.rect.min.x * scale);
      box[1] = static_cast<int>(item.rect.min.y * scale);
      box[2] = static_cast<int>(item.rect.max.x * scale);
      box[3] = static_cast<int>(item.rect.max.y * scale);
      return true;
    }
  }
  return false;
}

class DemoSceneTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    path = new std::string(ShotPath("demo_scene"));
    shot = new Shot(RenderDemo(*path, 3));
  }
  static void TearDownTestSuite() {
    delete shot;
    delete path;
  }
  static inline Shot* shot = nullptr;
  static inline std::string* path = nullptr;
};

TEST_F(DemoSceneTest, ScreenshotIsWrittenAtTheWindowSize) {
  EXPECT_EQ(shot->picture.width, 540);
  EXPECT_EQ(shot->picture.height, 960);
  EXPECT_EQ(shot->errors, 0);
}

TEST_F(DemoSceneTest, CjkTextDrawsDarkGlyphsOnThePanel) {
  int box[4];
  ASSERT_TRUE(FindText(*shot, "直播天数", box));
  const Picture& p = shot->picture;
  const int dark = p.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.luminance() < 80; });
  const int light = p.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.luminance() > 200; });
  EXPECT_GT(dark, 400) << "glyph strokes";
  EXPECT_GT(light, dark) << "the light panel shows between the strokes";
}

TEST_F(DemoSceneTest, EmojiDrawsInColour) {
  int box[4];
  ASSERT_TRUE(FindText(*shot, "🎉", box));
  const Picture& p = shot->picture;
  const int saturated = p.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.saturation() > 120; });
  EXPECT_GT(saturated, 800);
}

TEST_F(DemoSceneTest, ButtonLabelIsWhiteOnRed) {
  int box[4];
  ASSERT_TRUE(FindText(*shot, "开始直播", box));
  const Picture& p = shot->picture;
  EXPECT_GT(p.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.luminance() > 230; }), 300);
  EXPECT_GT(p.Count(box[0], box[1], box[2], box[3], [](Rgba c) { return c.r > 180 && c.g < 100 && c.b < 120; }), 2000);
}

TEST_F(DemoSceneTest, RoomIsLitAndVaried) {
  const Picture& p = shot->picture;
  // The floor in the lower part of the picture is warm wood, lit brighter
  // than its dark seams.
  const int wood = p.Count(0, 760, 540, 860, [](Rgba c) { return c.r > c.g && c.g > c.b && c.r > 90; });
  EXPECT_GT(wood, 540 * 100 / 2);
  // The walls and furniture in the middle show many shades, not a flat fill.
  std::set<int> shades;
  for (int y = 420; y < 760; y += 3)
    for (int x = 0; x < 540; x += 3) shades.insert(p.At(x, y).luminance() / 4);
  EXPECT_GT(shades.size(), 30u);
  // Nothing is left transparent or unrendered black in the room.
  EXPECT_EQ(p.Count(0, 420, 540, 960, [](Rgba c) { return c.a != 255; }), 0);
}

TEST(DemoSceneRepeatTest, SameFramesGiveTheSamePicture) {
  const Shot a = RenderDemo(ShotPath("demo_a"), 2);
  const Shot b = RenderDemo(ShotPath("demo_b"), 2);
  EXPECT_EQ(a.picture.rgba, b.picture.rgba);
}

} // namespace
