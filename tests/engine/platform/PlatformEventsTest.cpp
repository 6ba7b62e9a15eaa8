// SDL events into the engine: the mouse and touches as fingers, the wheel,
// pause and resume, quit, resizing; and the windowed runner's options.
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/RunWindowed.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlLeakSuppressions.h"
#include "engine/render/model/Platform.h"
#include "support/EngineTest.h"

namespace {

// SDL reads these variables when it starts its video and audio, so this has to run before a window
// opens. A value already set in the environment stays.
void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Keeps each pause call in order, so a repeated one shows up as an extra entry.
struct PauseRecorder : eng::Component {
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

// Hands made-up SDL events straight to PlatformEvents::Handle, past SDL's own queue, and reads the
// outcome from the engine's modules. The window is a real one on the offscreen driver.
class PlatformEventsTest : public ::testing::Test {
protected:
  // The comma expression sets the drivers before the engine is built, and the engine is built
  // before the window.
  PlatformEventsTest() : engine((UseHeadlessDrivers(), testing_support::TestConfig())) {
    // An ASSERT can't end a test from a constructor, so the result is kept for SetUp to check.
    opened = window.Open({});
    events = std::make_unique<eng::PlatformEvents>(engine, window, nullptr);
    recorder = engine.scenes().CreateScene("S")->CreateObject("R")->AddComponent<PauseRecorder>();
  }
  void SetUp() override { ASSERT_TRUE(opened); }

  // SDL_Event is a union, so motion and button events fill different members of it. A `which` of 0
  // marks a real mouse; SDL gives mouse events it makes out of touches an id of their own.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = 0;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = 0;
    }
    events->Handle(e);
  }
  void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    events->Handle(e);
  }
  // Events take effect in the input with the next frame, so one is run before looking. Gives null
  // when no such finger is down or just lifted; callers ask again after each frame.
  const eng::Finger* FingerAfterFrame(int id) {
    engine.RunFrames(1);
    return engine.Module<eng::Input>().GetFinger(id);
  }

  eng::LogCapture log;
  eng::Engine engine;
  eng::Window window;
  bool opened = false;
  // Declared after the engine and window it was given, so it is destroyed before them.
  std::unique_ptr<eng::PlatformEvents> events;
  PauseRecorder* recorder = nullptr;
};

TEST_F(PlatformEventsTest, MouseIsFingerZeroWithYUp) {
  const glm::ivec2 size = window.drawableSize();
  EXPECT_EQ(engine.Module<eng::Platform>().screenSize(), size);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  const eng::Finger* f = FingerAfterFrame(0);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->down);
  // SDL counts y down from the top and the engine up from the bottom, so 200 becomes height - 200.
  // The later move from 200 to 180 is therefore 20 upwards.
  EXPECT_EQ(f->screenPosition, glm::vec2(100, size.y - 200));
  Mouse(SDL_MOUSEMOTION, 130, 180);
  f = FingerAfterFrame(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->screenDelta(), glm::vec2(30, 20));
  Mouse(SDL_MOUSEBUTTONUP, 130, 180);
  f = FingerAfterFrame(0);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->up);
  // A lifted finger is reported as up for one frame and is gone in the next.
  EXPECT_EQ(FingerAfterFrame(0), nullptr);
}

TEST_F(PlatformEventsTest, MotionWithoutAPressIsNoFinger) {
  Mouse(SDL_MOUSEMOTION, 10, 10);
  EXPECT_EQ(FingerAfterFrame(0), nullptr);
}

TEST_F(PlatformEventsTest, TouchesAreFingersOfTheirOwn) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  // SDL's id is any number and doesn't carry over: the first touch becomes finger 1, as 0 is the
  // mouse.
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  // Touch positions are fractions of the window, from the top: 0.25 down is 0.75 up.
  e.tfinger.y = 0.25f;
  events->Handle(e);
  const glm::vec2 size(window.drawableSize());
  const eng::Finger* f = FingerAfterFrame(1);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->screenPosition.x, size.x * 0.5f, 1);
  EXPECT_NEAR(f->screenPosition.y, size.y * 0.75f, 1);
  // The same event is sent again with a new type, so the finger id matches the press.
  e.type = SDL_FINGERUP;
  events->Handle(e);
  EXPECT_TRUE(FingerAfterFrame(1)->up);
}

TEST_F(PlatformEventsTest, CtrlWheelPinches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.preciseY = 1;
  events->Handle(e); // without Ctrl it scrolls
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(engine.Module<eng::Input>().wheelScroll(), 1);
  EXPECT_FLOAT_EQ(engine.Module<eng::Input>().pinchScale(), 1);
  // The wheel event carries no modifier keys, so Ctrl is set in SDL's own state. It is cleared
  // again before the frame runs, which means Handle must read it right away.
  SDL_SetModState(KMOD_LCTRL);
  events->Handle(e);
  SDL_SetModState(KMOD_NONE);
  engine.RunFrames(1);
  EXPECT_GT(engine.Module<eng::Input>().pinchScale(), 1);
}

struct PauseCase {
  Uint8 away, back;
};

TEST_F(PlatformEventsTest, LeavingTheWindowPausesAndComingBackResumes) {
  for (const PauseCase c : {PauseCase{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                            PauseCase{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
    // Both pairs share one recorder, so the calls of the pair before are dropped.
    recorder->seen.clear();
    WindowEvent(c.away);
    EXPECT_TRUE(engine.applicationPaused());
    WindowEvent(c.away); // a second notice changes nothing
    WindowEvent(c.back);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_EQ(recorder->seen, (std::vector<bool>{true, false}));
  }
}

// Gaining focus may lift only a pause that leaving the window caused. Without that distinction, a
// game paused by its own choice would start running on a click.
TEST_F(PlatformEventsTest, GameChosenPauseIsNotUndoneByFocus) {
  engine.SetApplicationPaused(true);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(engine.applicationPaused());
}

TEST_F(PlatformEventsTest, ClosingTheWindowQuits) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  events->Handle(e);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(PlatformEventsTest, ResizeAndFullScreenUpdateTheScreenSize) {
  SDL_SetWindowSize(window.handle(), 400, 700);
  // The resize is told by hand, as the test doesn't pump SDL's queue. Platform and Input each hold
  // a screen size, and both must follow.
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_EQ(engine.Module<eng::Platform>().screenSize(), window.drawableSize());
  EXPECT_EQ(engine.Module<eng::Input>().screenSize(), glm::vec2(window.drawableSize()));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  events->Handle(key); // the offscreen driver may refuse full screen: no crash, sizes stay in step
  EXPECT_EQ(engine.Module<eng::Platform>().screenSize(), window.drawableSize());
}

TEST_F(PlatformEventsTest, KeysReachTheGameForOneFrame) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  events->Handle(key);
  auto& input = engine.Module<eng::Input>();
  engine.RunFrames(1);
  EXPECT_TRUE(input.KeyPressed("Escape"));
  engine.RunFrames(1);
  EXPECT_FALSE(input.KeyPressed("Escape"));
}

// The window's inner area keeps the game's shape and, with its frame, stays
// inside the usable part of the display (a task bar and title bar counted).
TEST(FitWindowTest, LargestShapeThatFitsWithTheFrame) {
  // Traced for the first case: the height is 728 - 30 - 1 = 697 and the width 697 * 9 / 16 = 392,
  // rounded down. The frame leaves 1364 across, so x = 1 + (1364 - 392) / 2 = 487, and y = 30 sits
  // right under the title bar.
  const struct {
    eng::ScreenArea usable;
    eng::WindowFrame frame;
    eng::ScreenArea expected;
  } cases[] = {
      {{0, 0, 1366, 728}, {30, 1, 1, 1}, {487, 30, 392, 697}},      // a laptop with a task bar below
      {{0, 27, 1920, 1053}, {37, 0, 0, 0}, {674, 64, 571, 1016}},   // a top panel and a tall title bar
      {{1920, 0, 1080, 1920}, {0, 0, 0, 0}, {1920, 0, 1080, 1920}}, // a portrait monitor, frameless
      {{0, 0, 100, 60}, {30, 0, 0, 0}, {18, 30, 64, 64}},           // too small: the smallest window
  };
  for (const auto& c : cases) {
    const eng::ScreenArea got = eng::FitWindow({9, 16}, c.usable, c.frame);
    EXPECT_EQ(got.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(got.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(got.x, c.expected.x) << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(got.y, c.expected.y) << c.usable.width << "x" << c.usable.height;
    // The smallest window is left out: with 64 high below a bar of 30 it ends at 94, past the
    // usable 60.
    if (got.height > 64) {
      EXPECT_LE(got.y + got.height + c.frame.bottom, c.usable.y + c.usable.height);
    }
  }
}

// ---- The runner ---------------------------------------------------------------

struct QuitAfter : eng::Component {
  int frames = 3;
  void OnUpdate() override {
    if (--frames == 0) eng::Engine::Current().Quit();
  }
};

TEST(RunWindowedTest, LoopRunsUntilTheGameQuitsAndFillsThePlatformFacts) {
  UseHeadlessDrivers();
  eng::LogCapture log;
  eng::Engine engine(testing_support::TestConfig());
  engine.scenes().CreateScene("S")->CreateObject("Q")->AddComponent<QuitAfter>();
  // Set before the window exists, so the runner has to cope with wishes made ahead of it.
  engine.Module<eng::Platform>().SetTargetFrameRate(240);
  engine.Module<eng::Platform>().SetKeepAwake(true);
  eng::WindowOptions options;
  options.width = 300;
  options.height = 500;
  options.vsync = false;
  options.dataFolder = testing::TempDir() + "streamer-data";
  EXPECT_EQ(eng::RunWindowed(engine, options), 0);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.renderedFrames(), 3);
  auto& platform = engine.Module<eng::Platform>();
  // The folder is given without a slash at its end and the platform adds one, so file names can be
  // appended directly.
  EXPECT_EQ(platform.dataFolder(), options.dataFolder + "/");
  EXPECT_EQ(platform.screenSize(), glm::ivec2(300, 500));
  // The cores this process may use: all of the machine's, or fewer under an affinity mask.
  EXPECT_GE(platform.processorCount(), 1);
  EXPECT_LE(platform.processorCount(), SDL_GetCPUCount());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(RunWindowedTest, PerUserDataFolderComesFromSdl) {
  UseHeadlessDrivers();
  const std::string home = testing::TempDir() + "streamer-home";
  // On Linux SDL puts its per-user folder under this variable. The 1 replaces a value already set,
  // so the run stays out of the user's real data.
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  eng::Engine engine(testing_support::TestConfig());
  eng::WindowOptions options;
  // The process id keeps runs side by side from finding each other's picture. No frame count is
  // given: asking for a screenshot is enough to end the run.
  options.screenshotPath = testing::TempDir() + "runner-" + std::to_string(getpid()) + ".png";
  EXPECT_EQ(eng::RunWindowed(engine, options), 0);
  const std::string folder = engine.Module<eng::Platform>().dataFolder();
  // rfind from position 0 matches only at the start, so this asks whether the folder begins with
  // home.
  EXPECT_EQ(folder.rfind(home, 0), 0u) << folder;
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(options.screenshotPath));
}

TEST(RunWindowedTest, UnwritableScreenshotFailsWithAMessage) {
  UseHeadlessDrivers();
  eng::LogCapture log;
  eng::Engine engine(testing_support::TestConfig());
  eng::WindowOptions options;
  options.screenshotPath = "/nonexistent-folder/shot.png";
  options.frames = 2;
  options.dataFolder = testing::TempDir();
  EXPECT_EQ(eng::RunWindowed(engine, options), 1);
  // Unlike the stats file, the screenshot is written at the end, so both frames are rendered
  // before the run returns 1.
  EXPECT_EQ(engine.renderedFrames(), 2);
  EXPECT_TRUE(log.Contains("Cannot write the screenshot '/nonexistent-folder/shot.png'"));
}

} // namespace
