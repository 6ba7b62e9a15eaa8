// The driver cache warmer: the warm-up in a hidden window of its own, and a
// window run that starts it on a software rasteriser and plays on whatever
// becomes of it.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RunWindowed.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/model/Platform.h"
#include "engine/render/model/RenderWorld.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace {

TEST(DriverCacheWarmerTest, TheWarmerRunsTheWholeWarmUpInAHiddenWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::LogCapture log;
  eng::Engine engine(testing_support::TestConfig());
  eng::WindowOptions options;
  options.driverCacheWarmer = {"/bin/true"}; // a warmer does not start another
  EXPECT_EQ(eng::WarmDriverCache(engine, options), 0);
  EXPECT_GT(engine.renderedFrames(), 0);
  EXPECT_FALSE(engine.Module<eng::RenderWorld>().warmingUp);
  EXPECT_FALSE(engine.Module<eng::gl::Renderer>().started());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(DriverCacheWarmerTest, AWindowRunPlaysOnWhateverBecomesOfItsWarmer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  struct Case {
    const char* what;
    std::vector<std::string> command;
    const char* warning; // nullptr: none
  };
  // A warmer that stops itself never ends: the run ends it with its frames.
  const std::vector<Case> cases = {
      {"a warmer that does not start", {"/nonexistent-folder/warmer"}, "The driver cache warmer does not start: "},
      {"a warmer that never ends", {"/bin/sh", "-c", "kill -STOP $$"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::LogCapture log;
    eng::Engine engine(testing_support::TestConfig());
    std::vector<bool> warming;
    engine.AddHook(eng::Phase::EndOfFrame, [&] { warming.push_back(engine.Module<eng::RenderWorld>().warmingUp); });
    eng::WindowOptions options;
    options.frames = 5;
    options.vsync = false;
    options.dataFolder = testing_support::FreshTestFolder("streamer_warmer_").string();
    options.driverCacheWarmer = c.command;
    ASSERT_EQ(eng::RunWindowed(engine, options), 0);
    EXPECT_EQ(engine.renderedFrames(), 5);
    if (!engine.Module<eng::Platform>().softwareRenderer()) GTEST_SKIP() << "the warmer serves software rasterisers";
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning));
    } else {
      EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
      // Waiting on a warmer that never ends, the warm-up has not begun its steps.
      EXPECT_EQ(warming, std::vector<bool>(5, true));
    }
  }
}

} // namespace
