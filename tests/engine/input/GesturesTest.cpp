// One-finger gestures, tracing along a path, and touches recorded and
// replayed: all driven by scripted fingers through the input module.
#include "support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

using testing_support::EngineTest;

namespace {

// A gesture updated after the input phase of every frame, as a game component would.
class GesturesTest : public EngineTest {
protected:
  // The counters add up per-frame flags, so the gesture must be updated exactly once a frame.
  // swipe is overwritten at each end and thus holds the result of the last finished gesture, while
  // longestHold keeps the maximum over the whole test.
  GesturesTest() {
    hook_ = engine.AddHook(eng::Phase::Late, [this] {
      gesture.Update(input());
      if (gesture.began()) ++began;
      if (gesture.tapped()) ++taps;
      if (gesture.ended()) swipe = gesture.swiped();
      longestHold = std::max(longestHold, gesture.heldTime());
    });
  }
  // The hook captures this, so it has to go before the members it writes are destroyed.
  ~GesturesTest() override { engine.RemoveHook(hook_); }
  eng::Input& input() { return engine.Module<eng::Input>(); }
  // Runs frames until the script has nothing left, then two more so that the last touch events can
  // pass through input and gesture before a test looks at the counters. It does not lift a finger
  // the script left down.
  void Play() {
    while (!input().script().idle()) RunFrames(1);
    RunFrames(2);
  }

  eng::FingerGesture gesture;
  int began = 0, taps = 0;
  float longestHold = 0;
  eng::SwipeDirection swipe = eng::SwipeDirection::None;
  int hook_ = 0;
};

// One slide and the direction it should be read as. Screen y grows upwards, so the Up case ends at
// a larger y than it starts.
struct SwipeCase {
  const char* name;
  glm::vec2 to; // from (540, 960), screen pixels of a 1080-wide screen
  int frames;   // how long the slide takes
  eng::SwipeDirection expected;
};

class Swipes : public GesturesTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, AreQuickLongSlidesInTheirMainDirection) {
  input().script().Drag({540, 960}, GetParam().to, GetParam().frames);
  Play();
  EXPECT_EQ(swipe, GetParam().expected);
}

// Right moves by (260, 40), so x wins over the small y drift; Up moves by (20, 340). TooShort
// covers only 60 pixels. TooSlow covers 360, further than Right, but takes 60 frames, a full
// second, instead of 8.
INSTANTIATE_TEST_SUITE_P(Gestures, Swipes,
                         ::testing::Values(SwipeCase{"Right", {800, 1000}, 8, eng::SwipeDirection::Right},
                                           SwipeCase{"Left", {300, 900}, 8, eng::SwipeDirection::Left},
                                           SwipeCase{"Up", {560, 1300}, 8, eng::SwipeDirection::Up},
                                           SwipeCase{"Down", {500, 700}, 8, eng::SwipeDirection::Down},
                                           SwipeCase{"TooShort", {600, 960}, 8, eng::SwipeDirection::None},
                                           SwipeCase{"TooSlow", {900, 960}, 60, eng::SwipeDirection::None}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GesturesTest, TapAndHoldAreToldApart) {
  input().script().Tap({100, 100});
  Play();
  EXPECT_EQ(taps, 1);
  // At 60 frames a second, 90 frames hold the finger for 1.5 seconds, which is the value
  // longestHold is checked against below.
  input().script().Press({100, 100}).Wait(90).Release();
  Play();
  EXPECT_EQ(taps, 1) << "a long press is no tap";
  // One for the tap and one for the long press: both begin a gesture, though only the first counts
  // as a tap.
  EXPECT_EQ(began, 2);
  EXPECT_NEAR(longestHold, 1.5f, 0.05f);
}

// Finger 1 lands, moves and lifts while finger 0 stays down. The gesture must still report finger
// 0, with a slide measured from its own press point: (200, 100) less (100, 100) is (100, 0).
TEST_F(GesturesTest, ASecondFingerNeitherStealsNorEndsTheGesture) {
  input()
      .script()
      .Press({100, 100}, 0)
      .Press({900, 900}, 1)
      .MoveTo({950, 950}, 3, 1)
      .Release(1)
      .MoveTo({200, 100}, 2, 0);
  Play();
  EXPECT_TRUE(gesture.pressed());
  EXPECT_EQ(gesture.screenPosition(), glm::vec2(200, 100));
  EXPECT_EQ(gesture.slide(), glm::vec2(100, 0));
  input().script().Release(0);
  Play();
  EXPECT_FALSE(gesture.pressed());
  // Checked after both fingers have lifted, so finger 1 never counted as a start, not even while
  // finger 0 was down.
  EXPECT_EQ(began, 1);
}

TEST_F(GesturesTest, ACancelledFingerIsNotFollowedAgainUntilItLifts) {
  input().script().Press({100, 100}).Wait(2);
  Play();
  // The finger is still down here. Its later move and release must produce nothing, and only the
  // tap after it starts a new gesture.
  gesture.Cancel();
  input().script().MoveTo({300, 100}, 3).Release().Tap({50, 50});
  Play();
  // The first press had already counted as one before the cancel; the tap at (50, 50) makes two.
  EXPECT_EQ(began, 2) << "only the next touch";
  EXPECT_EQ(taps, 1);
}

TEST_F(GesturesTest, ARecordingReplaysTheSameTouchesScaledToTheScreen) {
  input().StartRecording();
  input().script().Press({100, 200}).Wait(5).MoveTo({300, 200}, 4).Release();
  Play();
  const eng::TouchRecording recorded = input().StopRecording();
  // One Down, four Moves for the four-frame slide and one Up; the waiting frames record nothing.
  ASSERT_EQ(recorded.events.size(), 6u);
  // Five frames of waiting and one more for the first step of the move.
  EXPECT_EQ(recorded.events[1].frame - recorded.events[0].frame, 6);

  // The replay below uses the copy read back from JSON, so the final comparison covers writing and
  // reading as well as replaying.
  const auto read = eng::TouchRecording::FromJson(recorded.ToJson());
  ASSERT_TRUE(read);
  input().StartRecording();
  // Half the recorded screen size halves each position: the press at (100, 200) comes back at (50,
  // 100).
  input().script().Replay(*read, read->screenSize * 0.5f);
  Play();
  const eng::TouchRecording replayed = input().StopRecording();
  ASSERT_EQ(replayed.events.size(), recorded.events.size());
  for (std::size_t i = 0; i < replayed.events.size(); ++i) {
    // Replayed frames count from 0, so the recorded ones are taken relative to their first event.
    EXPECT_EQ(replayed.events[i].frame, recorded.events[i].frame - recorded.events[0].frame) << i;
    EXPECT_EQ(replayed.events[i].phase, recorded.events[i].phase) << i;
    EXPECT_EQ(replayed.events[i].screen, recorded.events[i].screen * 0.5f) << i;
  }
}

// Each text breaks one rule, such as a screen of zero width or frame 4 following frame 5. The
// expected reason is only a fragment, so the rest of the message may change freely.
TEST(TouchRecordingTest, BadFilesSayWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "not a JSON object"},
      {R"({"screen": [0, 10], "events": []})", "\"screen\""},
      {R"({"screen": [10, 10], "events": [[0, 0, "Poke", 1, 1]]})", "unknown phase 'Poke'"},
      {R"({"screen": [10, 10], "events": [[5, 0, "Down", 1, 1], [4, 0, "Up", 1, 1]]})", "go back"},
      {R"({"screen": [10, 10], "events": [[0, 0, "Down"]]})", "[frame, id, phase, x, y]"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(eng::TouchRecording::FromJson(text, &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  }
}

// ---- along a path -------------------------------------------------------------

TEST(PathTraceTest, AFigureEightCountsLapsAndStaysOnItsBranchAtTheCrossing) {
  const auto path = eng::FigureEightPath({0, 0}, {400, 200}, 96);
  eng::PathTrace trace(path, 30);
  const float length = trace.length();
  ASSERT_GT(length, 800);
  EXPECT_FALSE(trace.Feed({0, 150})) << "a touch off the path does not engage";
  // Along the path with a wobble, twice round, in small steps.
  for (int i = 0; i <= 400; ++i) {
    // Runs from 0 to twice the length in 400 steps, each a two-hundredth of a lap. The second
    // round asks PointAt for distances beyond the path's length, which must wrap to the start.
    const float s = length * 2 * static_cast<float>(i) / 400;
    const glm::vec2 p = trace.PointAt(s) + glm::vec2(0, (i % 2 ? 8.0f : -8.0f));
    // Stops at the first miss, since the lap count means nothing once the trace has let go.
    ASSERT_TRUE(trace.Feed(p)) << i;
  }
  EXPECT_NEAR(trace.laps(), 2.0f, 0.02f);
  // Back the other way undoes it.
  for (int i = 0; i <= 100; ++i) trace.Feed(trace.PointAt(2 * length - length * static_cast<float>(i) / 200));
  // The way back covers 100 steps of a two-hundredth lap, half a lap in all, so 2 becomes 1.5.
  EXPECT_NEAR(trace.laps(), 1.5f, 0.02f);
}

TEST(PathTraceTest, LeavingThePathStopsProgressUntilTheFingerIsBack) {
  const auto path = eng::FigureEightPath({0, 0}, {400, 200}, 96);
  eng::PathTrace trace(path, 30);
  trace.Feed(trace.PointAt(0));
  trace.Feed(trace.PointAt(20));
  EXPECT_FALSE(trace.Feed({1000, 1000}));
  EXPECT_FALSE(trace.engaged());
  // Taken after the trace has let go: the distance already covered is kept, and neither the
  // touches outside nor the landing elsewhere may change it.
  const float before = trace.laps();
  EXPECT_FALSE(trace.Feed({1000, 900}));
  EXPECT_EQ(trace.laps(), before);
  // A jump across the path is no progress: it lands and counts from there.
  EXPECT_TRUE(trace.Feed(trace.PointAt(trace.length() * 0.5f)));
  // The finger lands half a lap from the start, yet the count stays as it was; only movement from
  // this point on would add to it.
  EXPECT_EQ(trace.laps(), before);
}

} // namespace
