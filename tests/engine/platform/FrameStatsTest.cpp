// The window's frame-time record: the overlay's last second, the file, and a
// window run that stops after its frames and writes one line for each.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/RunWindowed.h"
#include "engine/render/gl/GlTestSupport.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace {

// Reads a file into its lines without their line ends. A file that can't be opened gives no lines,
// so the caller's size check catches it.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FrameStatsTest, TheOverlayShowsTheRateAndTheWorstFrameOfTheLastSecond) {
  struct Case {
    const char* what;
    std::vector<double> presentedMs;
    // Expected figures for the frames that make up the last second. Before the first frame both
    // are 0. A frame longer than a second fills it alone, so 1500, 1200, 1100 gives 1000 / 1100,
    // about 0.91 fps, and a worst of 1100, not 1500.
    double fps, worstMs;
  };
  // 15.625 ms, so 64 frames add up to 1000 ms with no rounding.
  const double frame = 1000.0 / 64; // exact in binary, so the second's edge falls where it should
  std::vector<double> steady(120, frame), stallLongAgo(steady), stallNow(steady);
  // 109 frames follow this one, about 1.7 s, so the stall has left the last second.
  stallLongAgo[10] = 250;
  // The stall and 48 steady frames are 250 + 48 * 15.625 = 1000 ms, hence 49 fps.
  stallNow[115] = 250; // with 4 frames after it and 44 before, the last 49 frames make the second
  const std::vector<Case> cases = {
      {"nothing yet", {}, 0, 0},
      {"steady 64 Hz", steady, 64, frame},
      {"a stall over a second ago is forgotten", stallLongAgo, 64, frame},
      {"a stall in the last second", stallNow, 49, 250},
      {"frames slower than a second each", {1500, 1200, 1100}, 1000.0 / 1100, 1100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::FrameStats stats;
    // Work is given as half the presented time, so a rate or worst frame taken from the wrong
    // argument would come out wrong.
    for (double ms : c.presentedMs) stats.Record(ms / 2, ms);
    EXPECT_NEAR(stats.framesPerSecond(), c.fps, 1e-6);
    EXPECT_DOUBLE_EQ(stats.worstMs(), c.worstMs);
  }
}

TEST(FrameStatsTest, AnUnwritableFileIsReportedAndNothingRuns) {
  eng::LogCapture log;
  eng::FrameStats stats;
  EXPECT_FALSE(stats.Open("/nonexistent-folder/frames.txt"));
  EXPECT_TRUE(log.Contains("Cannot write the frame stats to '/nonexistent-folder/frames.txt'"));
  stats.Record(1, 2); // still counts for the overlay
  EXPECT_EQ(stats.frames(), 1);

  // The final 0 keeps a driver the environment has already chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::Engine engine(testing_support::TestConfig());
  eng::WindowOptions options;
  options.frames = 5;
  options.vsync = false;
  options.dataFolder = testing_support::FreshTestFolder("streamer_frame_stats_").string();
  options.frameStatsPath = "/nonexistent-folder/frames.txt";
  // The stats file is opened before the first frame: the run fails with 1 and renders none of its
  // five.
  EXPECT_EQ(eng::RunWindowed(engine, options), 1);
  EXPECT_EQ(engine.renderedFrames(), 0);
}

TEST(FrameStatsTest, AWindowRunStopsAfterItsFramesWithALineForEach) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::LogCapture log;
  eng::Engine engine(testing_support::TestConfig());
  const auto folder = testing_support::FreshTestFolder("streamer_frame_stats_");
  eng::WindowOptions options;
  options.frames = 4;
  options.vsync = false;
  options.showFrameStats = true;
  options.dataFolder = folder.string();
  options.frameStatsPath = (folder / "frames.txt").string();
  EXPECT_EQ(eng::RunWindowed(engine, options), 0);
  // Reaching the frame limit ends the loop by itself, without a quit request on the engine.
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(engine.renderedFrames(), 4);
  const auto lines = Lines(options.frameStatsPath);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "# frame work_ms presented_ms");
  for (int i = 1; i <= 4; ++i) {
    int frame = 0;
    double work = -1, presented = -1;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d %lf %lf", &frame, &work, &presented), 3) << lines[i];
    EXPECT_EQ(frame, i);
    EXPECT_GT(work, 0);
    EXPECT_GE(presented, work - 1e-3); // a frame is presented no sooner than its work is done
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(FrameStatsTest, TheOverlayWritesItsLineInTheTopLeftCornerOnlyWhenShown) {
  gl_test::UseHeadlessDrivers();
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    // Each pass has its own engine, so nothing drawn with the overlay on can carry over.
    eng::Engine engine(testing_support::TestConfig());
    const auto folder = testing_support::FreshTestFolder("streamer_frame_stats_");
    eng::WindowOptions options;
    options.frames = 3;
    options.showFrameStats = shown;
    options.dataFolder = folder.string();
    options.screenshotPath = (folder / "shot.png").string();
    ASSERT_EQ(eng::RunWindowed(engine, options), 0);
    const auto shot = gl_test::LoadPicture(options.screenshotPath);
    ASSERT_TRUE(shot);
    // No camera: the screen is black but for the overlay's white text.
    const auto bright = [](gl_test::Rgba p) { return p.luminance() > 128; };
    // The strip is the left half of the top twentieth of the picture, and the text has to fit its
    // height: bright pixels below it fail the test. More than 50 are asked for, so a few stray
    // ones don't pass for text.
    const int corner = shot->Count(0, 0, shot->width / 2, shot->height / 20, bright);
    const int elsewhere = shot->Count(0, shot->height / 20, shot->width, shot->height, bright);
    if (shown) EXPECT_GT(corner, 50);
    else EXPECT_EQ(corner, 0);
    EXPECT_EQ(elsewhere, 0);
  }
}

} // namespace
