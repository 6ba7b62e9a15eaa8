// The overview camera's pan and zoom in room-upgrade mode.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/render/model/Platform.h"
#include "game/room/cameras/CameraMovementHandler.h"
#include "game/room/cameras/DragObjectMover.h"

namespace {

// Sets up a tilted main camera, an overview camera and the movement handler with its drag and
// pinch parts. The movement object stays inactive until its references are set, since the handler
// moves the target to the centre point when it starts.
class CameraMovementTest : public testing_support::RoomFixture {
protected:
  CameraMovementTest() {
    // Both modules get the same size so that finger pixels and camera rays agree; the drag test
    // starts at 270, 480, the middle of this screen.
    engine.Module<eng::Platform>().SetScreenSize({540, 960});
    engine.Module<eng::Input>().SetScreenSize({540, 960});
    auto* main = Make("Main Camera");
    main->tag = "MainCamera";
    main->transform().localPosition = {0, 6, -4};
    main->transform().LookAt({0, 0, 1});
    main->AddComponent<eng::Camera>();
    target = Make("Camera Target");
    center = Make("Centre");
    center->transform().localPosition = {0, 0, 1.5f};
    overview = Make("Overview")->AddComponent<eng::VirtualCamera>();
    overview->followOffset = {0, 4, -4};
    auto* o = Make("Movement");
    o->SetActive(false);
    drag = o->AddComponent<game::DragObjectMover>();
    drag->dragObject = target;
    o->AddComponent<game::MultiPinch>();
    handler = o->AddComponent<game::CameraMovementHandler>();
    handler->standardCamera = overview;
    handler->cameraTarget = target;
    handler->centerPoint = center;
    o->SetActive(true);
  }
  eng::SceneObject *target = nullptr, *center = nullptr;
  eng::VirtualCamera* overview = nullptr;
  game::DragObjectMover* drag = nullptr;
  game::CameraMovementHandler* handler = nullptr;
};

TEST_F(CameraMovementTest, StartsAtTheCentreWithTheAuthoredFraming) {
  EXPECT_EQ(target->transform().position(), glm::vec3(0, 0, 1.5f));
  EXPECT_FLOAT_EQ(handler->CurrentZoomValue(), 1);
  EXPECT_TRUE(handler->IsActive());
  handler->SetActive(false);
  EXPECT_FALSE(handler->IsMoveActive());
  EXPECT_FALSE(handler->IsZoomActive());
}

TEST_F(CameraMovementTest, ZoomingWithAnEaseKeepsToTheLimitsUnlessTold) {
  // The limits are 0.5 and 2: asking for 3 ends at 2, or at 3 when the limits are ignored, and 0.1
  // ends at 0.5. The last row leaves the zoom at 1.5 for the step after the loop.
  struct Case {
    float to;
    bool ignore;
    float end;
  } cases[] = {{3, false, 2}, {3, true, 3}, {0.1f, false, 0.5f}, {1.5f, false, 1.5f}};
  for (const Case& c : cases) {
    handler->ZoomWithEase(c.to, 0.5f, c.ignore);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(handler->CurrentZoomValue(), c.end) << c.to;
    // Zoom scales the authored offset as a whole, so the viewing angle stays the same: at 2 it is
    // 0, 8, -8.
    EXPECT_EQ(overview->followOffset, glm::vec3(0, 4, -4) * c.end);
  }
  // A smaller value is closer, so one step of 0.5 takes the zoom from 1.5 down to 1.
  handler->AdjustZoom(1); // closer by zoomSpeed
  EXPECT_FLOAT_EQ(handler->CurrentZoomValue(), 1.0f);
}

TEST_F(CameraMovementTest, MovingWithAnEaseFliesTheTargetThere) {
  bool done = false;
  handler->MoveWithEase({1, 0, 2}, 1, [&] { done = true; });
  // Halfway through only the direction is checked, as the ease decides how far the target has
  // come.
  RunFor(0.5);
  EXPECT_GT(target->transform().position().x, 0);
  RunFor(0.6);
  EXPECT_TRUE(done);
  EXPECT_EQ(target->transform().position(), glm::vec3(1, 0, 2));
  handler->MoveToMainCharacter(0.5f); // no streamer: the room's origin
  RunFor(0.6);
  EXPECT_EQ(target->transform().position(), glm::vec3(0));
}

TEST_F(CameraMovementTest, DraggingMovesTheTargetAgainstTheFingerWithinTheLimits) {
  drag->clamp = true;
  drag->minX = -1;
  drag->maxX = 1;
  drag->minZ = 0;
  drag->maxZ = 3;
  auto& input = engine.Module<eng::Input>();
  const glm::vec2 start{270, 480};
  input.FeedFinger(1, eng::FingerPhase::Down, start);
  RunFrames(1);
  input.FeedFinger(1, eng::FingerPhase::Move, start + glm::vec2(60, 0));
  RunFrames(1);
  EXPECT_LT(target->transform().localPosition.x, 0); // finger right, room left: the target goes left
  EXPECT_FLOAT_EQ(target->transform().localPosition.y, 0);
  // Far more than the room allows, so the target has to stop exactly at minX.
  input.FeedFinger(1, eng::FingerPhase::Move, start + glm::vec2(2000, 0));
  RunFrames(1);
  EXPECT_FLOAT_EQ(target->transform().localPosition.x, -1);
  input.FeedFinger(1, eng::FingerPhase::Up, start + glm::vec2(2000, 0));
  RunFrames(3);
  // Taken a few frames after the finger is up; any leftover glide would show as a difference in
  // the exact comparison below.
  const glm::vec3 rest = target->transform().localPosition;
  RunFrames(3);
  EXPECT_EQ(target->transform().localPosition, rest); // comes to rest exactly
}

} // namespace
