/*
 * Exercises scrolling of a 3000-tall content in a 1000-tall view, which leaves 2000 of travel.
 * Input is scripted or fed as pointer and wheel events, frames are run so the ScrollRect can act
 * on it, and the content's anchored y is read back. That y is 0 with the top in view and grows as
 * the content moves up, so a negative value means it was pulled past its start.
 */
#include "ScrollFixture.h"

#include "engine/ui/Button.h"

using testing_support::ScrollFixture;

namespace {

TEST_F(ScrollFixture, NormalisedPositionRunsFromBottomToTop) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1); // top of the content in view
  scroll->SetVerticalNormalizedPosition(0);
  // The normalised value n runs against y: y = (1 - n) * 2000, so 0 gives 2000 and 0.5 gives 1000.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2000);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollFixture, ValueChangedOnSetOncePerFrame) {
  std::vector<float> values;
  scroll->OnValueChanged.Subscribe([&](glm::vec2 v) { values.push_back(v.y); });
  RunFrames(2);
  EXPECT_TRUE(values.empty());
  scroll->SetVerticalNormalizedPosition(0.25f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  RunFrames(2);
  // Both sets fall between the same two frames, so listeners hear once, with the later value.
  EXPECT_EQ(values, std::vector<float>{0.5f});
}

TEST_F(ScrollFixture, DragScrollsWithTheFingerAndRaisesValueChanged) {
  int changes = 0;
  scroll->OnValueChanged.Subscribe([&](glm::vec2) { ++changes; });
  // Drag runs two more frames after the move, and a glide in them would spoil the exact distance
  // below.
  scroll->inertia = false;
  Drag({0, 300}, 6); // finger up: content up by the same distance less the drag threshold
  EXPECT_GT(changes, 2);
  EXPECT_NEAR(content->anchoredPosition().y, 300 - 50, 1e-3); // the drag starts one step (50) in
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollFixture, InertiaGlidesAndSlowsDown) {
  Drag({0, 300}, 6);
  const float released = content->anchoredPosition().y;
  RunFrames(10);
  const float later = content->anchoredPosition().y;
  EXPECT_GT(later, released);
  RunFor(5);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollFixture, ElasticSpringsBackInsideTheBounds) {
  Drag({0, -400}, 4); // pulls the top down past the start
  EXPECT_LT(content->anchoredPosition().y, 0);
  EXPECT_GT(content->anchoredPosition().y, -350) << "rubber-banded, less than the finger moved";
  RunFor(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
}

TEST_F(ScrollFixture, ClampedNeverLeavesTheBounds) {
  scroll->movementType = eng::ScrollMovement::Clamped;
  Drag({0, -400}, 4);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollFixture, DraggingAButtonScrollsAndDoesNotClick) {
  auto* item = ImageAt("Item", &content->object(), {0, -500}, {300, 300});
  auto* button = item->object().AddComponent<eng::Button>();
  int clicks = 0;
  button->OnClick.Subscribe([&] { ++clicks; });
  Drag({0, 200}, 4);
  EXPECT_EQ(clicks, 0);
  // Four steps of 50: the first starts the drag and the other three carry the content past 100.
  EXPECT_GT(content->anchoredPosition().y, 100);
}

} // namespace

namespace {

TEST_F(ScrollFixture, TheWheelScrollsTheViewUnderTheMouseWithinBounds) {
  input().FeedPointer(Screen({0, 0}));
  input().FeedWheel(-2, false); // towards the user: further down the content
  RunFrames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2 * scroll->scrollSensitivity);
  input().FeedWheel(10, false);
  RunFrames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "held at the top, no overshoot";
  // 500 is past the view's half width of 300 but still inside the screen's 540.
  input().FeedPointer(Screen({500, 0})); // outside the view
  input().FeedWheel(-2, false);
  RunFrames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

} // namespace
