/*
 * Feeds raw finger and wheel events to the input module and checks what a game would read from it
 * frame by frame, then checks the conversion between screen points and world planes. Events are
 * fed between frames and take effect when the next frame runs, so each test alternates feeding,
 * RunFrames and reading. Deltas, pinch and scroll describe a single frame and fall back to neutral
 * on the next. The ScreenToWorld test needs no engine, only a camera matrix.
 */
#include "support/EngineTest.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"

using testing_support::EngineTest;

namespace {

class InputTest : public EngineTest {
protected:
  eng::Input& input() { return engine.Module<eng::Input>(); }
  // Gives null once the finger is gone, so the tests look it up again after each frame instead of
  // keeping the pointer.
  const eng::Finger* F(int id) { return input().GetFinger(id); }
};

TEST_F(InputTest, AFingerIsDownOnceThenUpOnceThenGone) {
  input().FeedFinger(3, eng::FingerPhase::Down, {100, 200});
  RunFrames(1);
  ASSERT_NE(F(3), nullptr);
  EXPECT_TRUE(F(3)->down);
  input().FeedFinger(3, eng::FingerPhase::Move, {110, 210});
  RunFrames(1);
  EXPECT_FALSE(F(3)->down);
  EXPECT_EQ(F(3)->screenDelta(), glm::vec2(10, 10));
  // A frame without events: the finger stays, but its delta must drop to zero instead of repeating
  // the last move.
  RunFrames(1);
  EXPECT_EQ(F(3)->screenDelta(), glm::vec2(0, 0));
  input().FeedFinger(3, eng::FingerPhase::Up, {110, 210});
  RunFrames(1);
  EXPECT_TRUE(F(3)->up);
  EXPECT_TRUE(F(3)->tap);
  // The finger remains readable for the one frame in which it is up, and is removed on the next.
  RunFrames(1);
  EXPECT_EQ(F(3), nullptr);
}

// A touch shorter than a frame must not be lost. The Up is held back one frame, so code that looks
// for down and then for up sees both.
TEST_F(InputTest, DownAndUpInOneFrameAreSeenOnTwoFrames) {
  input().FeedFinger(0, eng::FingerPhase::Down, {5, 5});
  input().FeedFinger(0, eng::FingerPhase::Up, {5, 5});
  RunFrames(1);
  ASSERT_NE(F(0), nullptr);
  EXPECT_TRUE(F(0)->down);
  EXPECT_FALSE(F(0)->up);
  RunFrames(1);
  EXPECT_TRUE(F(0)->up);
}

// A touch held for holdFrames that ends travel pixels to the right of where it began, by Cancel or
// by Up.
struct TapCase {
  const char* name;
  int holdFrames;
  float travel;
  bool cancel;
  bool tap;
};

class Taps : public InputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, AreQuickShortAndNotCancelled) {
  const auto& c = GetParam();
  input().FeedFinger(1, eng::FingerPhase::Down, {500, 500});
  RunFrames(c.holdFrames);
  input().FeedFinger(1, c.cancel ? eng::FingerPhase::Cancel : eng::FingerPhase::Up, {500 + c.travel, 500});
  RunFrames(1);
  EXPECT_TRUE(F(1)->up);
  EXPECT_EQ(F(1)->tap, c.tap);
}

// Every case but the first changes one thing against Quick: 30 frames held instead of 5, 60 pixels
// of travel, or a Cancel in place of the Up.
INSTANTIATE_TEST_SUITE_P(Input, Taps,
                         ::testing::Values(TapCase{"Quick", 5, 0, false, true},
                                           TapCase{"HeldTooLong", 30, 0, false, false},
                                           TapCase{"MovedTooFar", 5, 60, false, false},
                                           TapCase{"Cancelled", 5, 0, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InputTest, HeldTimeCountsUnscaledSeconds) {
  input().FeedFinger(0, eng::FingerPhase::Down, {0, 0});
  // The first frame only puts the finger down at time 0; the other 60 add a sixtieth of a second
  // each.
  RunFrames(61);
  EXPECT_NEAR(F(0)->heldTime, 1.0f, 1e-4);
}

TEST_F(InputTest, TwoFingersSpreadingPinchOpen) {
  input().FeedFinger(0, eng::FingerPhase::Down, {400, 500});
  input().FeedFinger(1, eng::FingerPhase::Down, {600, 500});
  RunFrames(1);
  EXPECT_FLOAT_EQ(input().pinchScale(), 1);
  input().FeedFinger(0, eng::FingerPhase::Move, {300, 500});
  input().FeedFinger(1, eng::FingerPhase::Move, {700, 500});
  RunFrames(1);
  // The gap between the fingers grew from 200 to 400 pixels, a factor of 2, while their centre
  // stayed at 500.
  EXPECT_FLOAT_EQ(input().pinchScale(), 2);
  EXPECT_EQ(eng::Input::ScreenCenter(input().GetFingers()), glm::vec2(500, 500));
  RunFrames(1);
  EXPECT_FLOAT_EQ(input().pinchScale(), 1);
}

TEST_F(InputTest, CtrlWheelPinchesAndPlainWheelScrolls) {
  input().FeedWheel(2, true);
  input().FeedWheel(-1, false);
  RunFrames(1);
  // Two ctrl notches multiply: 1.1 times 1.1 is 1.21. The plain notch goes to the scroll value
  // alone.
  EXPECT_NEAR(input().pinchScale(), 1.21f, 1e-5);
  EXPECT_FLOAT_EQ(input().wheelScroll(), -1);
  RunFrames(1);
  EXPECT_FLOAT_EQ(input().pinchScale(), 1);
  EXPECT_FLOAT_EQ(input().wheelScroll(), 0);
}

// Finger 9 never went down, finger 4 lands on a position that is not a number, and the screen size
// is not positive. None may leave a finger behind, and the previous screen size stays.
TEST_F(InputTest, BadEventsAreIgnored) {
  input().FeedFinger(9, eng::FingerPhase::Up, {0, 0});
  input().FeedFinger(9, eng::FingerPhase::Move, {0, 0});
  input().FeedFinger(4, eng::FingerPhase::Down, {NAN, 0});
  input().SetScreenSize({0, -5});
  RunFrames(1);
  EXPECT_TRUE(input().fingers().empty());
  EXPECT_EQ(input().screenSize(), glm::vec2(1080, 1920));
}

TEST_F(InputTest, ScriptedDragMovesInAStraightLine) {
  input().script().Drag({0, 0}, {100, 0}, 4);
  // The Down takes a frame of its own, so the four steps of 25 start on the next one and the Up
  // follows after them.
  RunFrames(1);
  EXPECT_TRUE(F(0)->down);
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    RunFrames(1);
    xs.push_back(F(0)->screenPosition.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100}));
  RunFrames(1);
  EXPECT_TRUE(F(0)->up);
  EXPECT_TRUE(input().script().idle());
}

TEST_F(InputTest, DampenFactor) {
  // A negative damping means no smoothing, so the whole way is covered at once; zero elapsed time
  // covers nothing. Otherwise the factor is 1 - exp(-damping * time), here about 0.632.
  EXPECT_FLOAT_EQ(eng::Input::DampenFactor(-1, 0.016f), 1);
  EXPECT_FLOAT_EQ(eng::Input::DampenFactor(10, 0), 0);
  EXPECT_NEAR(eng::Input::DampenFactor(10, 0.1f), 1 - std::exp(-1.0f), 1e-6);
}

// A camera 10 units above the origin looking straight down at the floor.
glm::mat4 TopDown() {
  // The view runs along the y axis, so y cannot serve as the up vector; -z takes its place and
  // becomes the top of the screen.
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, -1));
  return glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) * view;
}

TEST(ScreenToWorld, ScreenPointsLandOnThePlaneAndBack) {
  const glm::vec2 screen(1000, 1000);
  auto centre = eng::ScreenToWorld::OnPlane({500, 500}, screen, TopDown(), {0, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(glm::length(*centre), 0, 1e-4);
  auto corner = eng::ScreenToWorld::OnPlane({1000, 1000}, screen, TopDown(), {0, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(corner); // 90 degrees from 10 up: the screen's corner is 10 away on each axis
  EXPECT_NEAR(corner->x, 10, 1e-3);
  // Negative because screen y grows upwards and the top of the screen faces -z.
  EXPECT_NEAR(corner->z, -10, 1e-3);
  auto back = eng::ScreenToWorld::WorldToScreen(*corner, screen, TopDown());
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 1000, 1e-2);
  auto delta = eng::ScreenToWorld::DeltaOnPlane({500, 500}, {750, 500}, screen, TopDown(), {0, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(delta);
  // 750 lies halfway from the centre to the right edge, and the edge is 10 away, so the step is 5.
  EXPECT_NEAR(delta->x, 5, 1e-3);
  // A plane the ray never meets: parallel, or behind the camera.
  EXPECT_FALSE(eng::ScreenToWorld::OnPlane({500, 500}, screen, TopDown(), {0, 0, 0}, {1, 0, 0}));
  // The camera is at height 10 and looks down, so a plane at height 20 is behind it.
  EXPECT_FALSE(eng::ScreenToWorld::OnPlane({500, 500}, screen, TopDown(), {0, 20, 0}, {0, 1, 0}));
}

} // namespace
