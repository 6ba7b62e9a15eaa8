// Every screen of the game in the window build, reached as the gallery
// reaches them (tools/gallery.script, from a first start on a fresh save)
// in desktop windows of 1366 x 768 and 1280 x 720: each screen's picture
// shows something, its texts and buttons lie inside the window, the
// settings switches read ON and OFF in different colours, and no frame
// after the first is one flat colour. STREAMER_KEEP_SHOTS=FOLDER keeps the
// pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "../../engine/render/gl/GlTestSupport.h"
#include "app/core/DeveloperPanel.h"
#include "app/core/InputScript.h"
#include "app/core/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/RunWindowed.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SaveService.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"
#include "support/TestFolder.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;
namespace fs = std::filesystem;

// One requested picture. Its pixels, canvases and switch position are all taken in the same
// end-of-frame hook call, so they describe the same frame.
struct Screen {
  Picture picture;
  std::vector<eng::UiCanvasDraw> canvases;
  // Stays empty unless the settings popup's sound icon is found shown when the picture is taken.
  std::optional<glm::vec2> soundSwitch; // window pixels, top-left origin
};

struct Gallery {
  std::map<std::string, Screen> screens; // by the script's picture name
  bool finished = false;
  std::vector<long long> flatFrames;
};

// Compares every seventh pixel both ways with the top-left one and stops at the first whose
// channel differences sum to more than 24: (10,10,10) against (20,20,15) gives 25, so not flat.
// Details smaller than the seven-pixel grid can be missed. The picture must have at least one
// pixel.
bool Flat(const Picture& p) {
  const Rgba first = p.At(0, 0);
  for (int y = 0; y < p.height; y += 7)
    for (int x = 0; x < p.width; x += 7) {
      const Rgba c = p.At(x, y);
      if (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 24) return false;
    }
  return true;
}

// Plays the gallery's script in a window of `size` at the fixed frame step.
Gallery PlayGallery(glm::ivec2 size) {
  gl_test::UseHeadlessDrivers();
  const fs::path dir = testing_support::FreshTestFolder("streamer_screens_");
  game::SaveService::SetDataFolder(dir.string());
  game::PelnoFramework::SetDataFolder(dir.string());
  game::ConsentPopup::SetPlayerPresent(true);
  eng::Random::InitState(1);
  Gallery run;
  // Declared outside the engine's block, so errors logged while the engine shuts down are caught
  // too.
  eng::LogCapture log;
  {
    eng::EngineConfig config;
    config.contentRoot = STREAMER_SOURCE_DIR "/content";
    config.waitForLoads = true;
    eng::Engine engine(config);
    engine.scenes().LoadBuildList();
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    app::DeveloperPanel panel(engine, true);
    auto steps = app::LoadInputScript(STREAMER_SOURCE_DIR "/tools/gallery.script");
    EXPECT_TRUE(steps.ok()) << steps.error;
    app::ScriptPlayer script(engine, std::move(steps));
    // Hands a picture's name from the script to the end-of-frame hook. The script's callback only
    // notes the name; the pixels are read once the frame has got to its end.
    std::string pending;
    script.onScreenshot = [&pending](const std::string& name) {
      pending = name;
      return true;
    };
    long long frame = 0;
    const int hook = engine.AddHook(eng::Phase::EndOfFrame, [&] {
      ++frame;
      // Reading pixels back is limited to frames 6, 12, 18 and so on, plus each frame with a
      // picture requested.
      if (pending.empty() && frame % 6 != 0) return;
      auto& renderer = engine.Module<eng::gl::Renderer>();
      Picture p;
      p.width = renderer.drawableSize().x;
      p.height = renderer.drawableSize().y;
      p.rgba = renderer.ReadPixels();
      // The first frame may be flat. It gets this far only if a picture is requested on it, as 1
      // is no multiple of six.
      if (frame > 1 && Flat(p)) run.flatFrames.push_back(frame);
      if (pending.empty()) return;
      if (const char* keep = std::getenv("STREAMER_KEEP_SHOTS"))
        renderer.SaveScreenshot((fs::path(keep) / (std::to_string(size.x) + "-" + pending)).string());
      Screen& screen = run.screens[pending];
      if (auto* ui = eng::UiSystem::Find()) ui->CollectDraws(screen.canvases);
      // The position found counts y from the bottom, the picture from the top: in a window 768
      // high, y 500 becomes 268.
      if (auto at = app::ScriptPlayer::FindShown("SettingsPopup/Sound/Icon", false))
        screen.soundSwitch = glm::vec2(at->x, static_cast<float>(p.height) - at->y);
      // Moving the pixels out comes last, since the height is still needed above. Clearing the
      // name then returns the hook to its sampling of every sixth frame.
      screen.picture = std::move(p);
      pending.clear();
    });
    eng::WindowOptions options;
    options.width = size.x;
    options.height = size.y;
    options.screenshotPath = (dir / "last.png").string();
    // The script has to finish within this many frames, or the run counts as unfinished.
    options.frames = 30000;
    options.dataFolder = dir.string();
    EXPECT_EQ(eng::RunWindowed(engine, options), 0);
    // The hook holds references to locals of this function and block, so it goes before they do.
    engine.RemoveHook(hook);
    run.finished = script.finished() && !script.failed();
  }
  for (const auto& line : log.Lines())
    if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
  // These settings outlive the engine, so they are put back before the next window size plays.
  game::ConsentPopup::SetPlayerPresent(false);
  game::SaveService::SetDataFolder("");
  game::PelnoFramework::SetDataFolder("");
  fs::remove_all(dir);
  return run;
}

// Texts and buttons of the screen canvases that reach outside the window.
std::vector<std::string> Cut(const Screen& screen) {
  std::vector<std::string> cut;
  for (const auto& canvas : screen.canvases) {
    if (canvas.worldSpace) continue;
    // Bounds are in the canvas's reference units, not window pixels, with two units of slack on
    // each side.
    const glm::vec2 edge = canvas.referenceSize + glm::vec2(2);
    auto outside = [&](glm::vec2 a, glm::vec2 b) { return a.x < -2 || a.y < -2 || b.x > edge.x || b.y > edge.y; };
    for (const auto& item : canvas.items) {
      // Nearly invisible and clipped items are passed over, and so are rotated ones, whose upright
      // rectangle is not where they are drawn.
      if (item.color.a < 0.05f || item.clipped || item.rotationDegrees != 0) continue;
      if (item.kind == eng::UiDrawItem::Kind::Text) {
        // Each run is measured by its own offset and width, because the item's rectangle can be
        // larger than its text. Only 0.8 of the line height counts: a 40-unit line is taken as 32
        // high.
        for (const auto& run : item.runs) {
          const glm::vec2 at = item.rect.min + run.offset;
          if (!run.text.empty() && outside(at, at + glm::vec2(run.width, item.lineHeight * 0.8f)))
            cut.push_back("text '" + run.text + "'");
        }
      } else if (item.sprite == "ui/style/button.png" && outside(item.rect.min, item.rect.max)) {
        cut.push_back("a button");
      }
    }
  }
  return cut;
}

class ScreensTest : public ::testing::TestWithParam<glm::ivec2> {};

// These must match the names the script gives its pictures, as they are the keys looked up below.
const char* const kScreens[] = {"consent.png", "character.png", "home.png",   "settings.png", "settings-off.png",
                                "dialog.png",  "live.png",      "result.png", "fail.png",     "win.png"};

TEST_P(ScreensTest, EveryScreenShowsWholeAndReadable) {
  const Gallery run = PlayGallery(GetParam());
  EXPECT_TRUE(run.finished) << "the script reached every screen";
  EXPECT_TRUE(run.flatFrames.empty()) << "frame " << (run.flatFrames.empty() ? 0 : run.flatFrames.front())
                                      << " is one flat colour";
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    auto it = run.screens.find(name);
    ASSERT_NE(it, run.screens.end());
    const Screen& screen = it->second;
    // Confirms the window really opened at the requested width, without which the checks would say
    // nothing about that size.
    ASSERT_EQ(screen.picture.width, GetParam().x);
    EXPECT_FALSE(Flat(screen.picture));
    for (const auto& what : Cut(screen)) ADD_FAILURE() << what << " is cut by the window's edge";
  }
  // The sound switch reads ON, then OFF after a tap: green, then grey.
  const Screen& on = run.screens.at("settings.png");
  const Screen& off = run.screens.at("settings-off.png");
  // Both positions must exist before the lambda below dereferences them.
  ASSERT_TRUE(on.soundSwitch && off.soundSwitch);
  // Green has to lead both other channels: (60,180,90) passes, as 180 exceeds 110 and 120, while
  // an even grey never does.
  auto green = [](Rgba c) { return c.g > c.r + 50 && c.g > c.b + 30; };
  auto around = [green](const Screen& s) {
    const int x = static_cast<int>(s.soundSwitch->x), y = static_cast<int>(s.soundSwitch->y);
    return s.picture.Count(x - 30, y - 12, x + 30, y + 12, green);
  };
  EXPECT_GT(around(on), 200) << "ON is green";
  EXPECT_EQ(around(off), 0) << "OFF is not";
}

INSTANTIATE_TEST_SUITE_P(Window, ScreensTest, ::testing::Values(glm::ivec2(1366, 768), glm::ivec2(1280, 720)),
                         [](const auto& info) {
                           // Gives test names such as 1366x768; an "x" is used because test names
                           // allow only letters, digits and underscores.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
