// The story's room and camera commands: what they wait for and what a
// missing target does.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/Point.h"
#include "game/room/objects/DoorInteractable.h"
#include "game/room/objects/ObjectHandler.h"
#include "game/story/CommandTable.h"

namespace {

using game::ParamValue;

// Runs story commands out of the command table against a small room and watches when the returned
// task completes and what changed in the scene. The fixture sets up a main camera with a blending
// brain, a follower camera that starts live and one point camera that starts disabled. A test
// looks a command up by name through Run, advances engine time by hand, and checks the task just
// before and just after the moment the wait should end. Run must follow the set-up of the handler,
// door or noise profile its command is to find.
class RoomCommandsTest : public testing_support::RoomFixture {
protected:
  // The services object stays inactive until the follower camera is assigned, so the camera
  // service never becomes active without it. SetFollowerCamera then makes the follower live, which
  // the shake test relies on. The door camera is made last and stays disabled until a test picks
  // it.
  RoomCommandsTest() {
    Make("Characters")->AddComponent<game::CharacterService>();
    auto* main = Make("Main Camera");
    main->tag = "MainCamera";
    main->AddComponent<eng::Camera>();
    brain = main->AddComponent<eng::CameraBrain>();
    // The zoom test is timed against this half second; a change here moves its 0.4 s checkpoints.
    brain->defaultBlend = {eng::BlendStyle::EaseInOut, 0.5f};
    auto* services = Make("Cameras");
    services->SetActive(false);
    cameras = services->AddComponent<game::CameraService>();
    follower = services->AddComponent<eng::VirtualCamera>();
    cameras->characterFollowerCamera = follower;
    services->SetActive(true);
    cameras->SetFollowerCamera();
    doorCamera = PointWithCamera("cam_door", {2, 1.5f, 0});
    RunFrames(1);
  }

  // The point is filled in while its object is inactive, so its ids and camera are in place once
  // it goes active. The camera sits on a child and starts disabled, so making the point doesn't
  // take the view from the follower.
  eng::VirtualCamera* PointWithCamera(const char* id, glm::vec3 at) {
    auto* o = Make(id);
    o->SetActive(false);
    o->transform().localPosition = at;
    auto* camera = Make("Camera", o)->AddComponent<eng::VirtualCamera>();
    camera->SetEnabled(false);
    auto* point = o->AddComponent<game::Point>();
    point->referenceIds = {id};
    point->virtualCamera = camera;
    o->SetActive(true);
    return camera;
  }

  // Arguments go by position, in the order the command takes them. The command begins during the
  // call: the shake test sees its effect without running a frame.
  eng::Task Run(const char* command, std::vector<ParamValue> args) {
    const game::CommandDef* def = game::CommandTable::Get().Find(command);
    EXPECT_NE(def, nullptr) << command;
    game::CommandContext ctx;
    ctx.storyId = "test";
    ctx.eventId = "event";
    ctx.command = command;
    return def->invoke(ctx, std::move(args));
  }

  eng::CameraBrain* brain = nullptr;
  game::CameraService* cameras = nullptr;
  eng::VirtualCamera* follower = nullptr;
  eng::VirtualCamera* doorCamera = nullptr;
};

// A DressChanger has a wait of 1.3 s after adding and 0.5 s after removal. The checks sit on
// either side: 1.25 s is too early and 1.35 s is enough, then 0.45 s and 0.55 s.
TEST_F(RoomCommandsTest, AddingAndRemovingByKeyWaitForTheProps) {
  auto* o = Make("Wardrobe");
  o->SetActive(false);
  o->AddComponent<game::ObjectHandler>()->objects = {{{"dress"}, Prop("DressChanger")}};
  o->SetActive(true);
  eng::Task add = Run("AddObjectByKey", {ParamValue(0.0f), ParamValue(std::string("dress"))});
  RunFor(1.25);
  EXPECT_FALSE(add.IsCompleted());
  RunFor(0.1);
  EXPECT_TRUE(add.IsCompleted());
  eng::Task remove = Run("RemoveObjectByKey", {ParamValue(0.0f), ParamValue(std::string("dress"))});
  RunFor(0.45);
  EXPECT_FALSE(remove.IsCompleted());
  RunFor(0.1);
  EXPECT_TRUE(remove.IsCompleted());
  // A key nobody shows waits nothing.
  eng::Task none = Run("RemoveObjectByKey", {ParamValue(0.0f), ParamValue(std::string("hat"))});
  RunFrames(2);
  EXPECT_TRUE(none.IsCompleted());
}

TEST_F(RoomCommandsTest, InteractingDoesNotWaitForTheFixture) {
  auto* door = Make("Door")->AddComponent<game::DoorInteractable>();
  // This id does two jobs: the command finds the door by it, and the door reads from it that it
  // should open.
  door->referenceIds = {"dooropen"};
  eng::Task task = Run("InteractObject", {ParamValue(std::string("dooropen")), ParamValue(0.0f)});
  // The task is done after 0.1 s, long before the leaf comes to rest. The angle is checked at 1.7
  // s in all.
  RunFor(0.1);
  EXPECT_TRUE(task.IsCompleted());
  RunFor(1.6);
  EXPECT_NEAR(door->transform().eulerAngles().y, -59, 0.05f);
  // No fixture carries this id, and the command still completes, so a story isn't held up by it.
  eng::Task unknown = Run("InteractObject", {ParamValue(std::string("window")), ParamValue(0.0f)});
  RunFor(0.1);
  EXPECT_TRUE(unknown.IsCompleted());
}

TEST_F(RoomCommandsTest, APointCameraGoesLiveAndAnUnknownPointKeepsTheCamera) {
  eng::Task task = Run("SetPointCamera", {ParamValue(0.0f), ParamValue(std::string("cam_door")), ParamValue(0.0f)});
  RunFrames(1);
  EXPECT_EQ(cameras->ActiveVirtualCamera(), doorCamera);
  EXPECT_FALSE(follower->enabled());
  RunFor(0.1);
  EXPECT_TRUE(task.IsCompleted());
  // No point has this id. The task must complete all the same, the door camera must stay live, and
  // the miss must show up in the log.
  eng::Task missing = Run("SetPointCamera", {ParamValue(0.0f), ParamValue(std::string("cam_roof")), ParamValue(0.0f)});
  RunFor(0.1);
  EXPECT_TRUE(missing.IsCompleted());
  EXPECT_EQ(cameras->ActiveVirtualCamera(), doorCamera);
  EXPECT_TRUE(log.Contains("no free point 'cam_roof'"));
}

TEST_F(RoomCommandsTest, TheZoomWaitsForTheBlendToEnd) {
  doorCamera->fieldOfView = 50;
  cameras->SetVirtualCamera(doorCamera);
  RunFrames(1);
  // Without a blend under way the checks below would prove nothing about waiting, so the test
  // stops here if none runs.
  ASSERT_TRUE(brain->IsBlending());
  eng::Task zoom = Run("ZoomActiveCamera",
                       {ParamValue(false), ParamValue(10.0f), ParamValue(0.5f), ParamValue(2), ParamValue(true)});
  // 0.4 s is still inside the 0.5 s blend, so the field of view must be untouched. After another
  // 0.4 s the blend is over and the zoom has begun to narrow it.
  RunFor(0.4);
  EXPECT_FLOAT_EQ(doorCamera->fieldOfView, 50);
  EXPECT_FALSE(zoom.IsCompleted());
  RunFor(0.4);
  EXPECT_LT(doorCamera->fieldOfView, 50);
  EXPECT_TRUE(zoom.IsCompleted());
  Run("StopZoomTween", {});
  // Read after the stop, so a tween still running would show up as a difference 0.2 s later.
  const float stopped = doorCamera->fieldOfView;
  RunFor(0.2);
  EXPECT_FLOAT_EQ(doorCamera->fieldOfView, stopped);
}

TEST_F(RoomCommandsTest, AShakeCommandShakesTheLiveCamera) {
  auto profile = std::make_shared<eng::NoiseProfile>();
  // The setting is named "bigshake" while the command asks for "big", and the profile is still
  // found.
  cameras->noiseSettings = {{eng::AssetRef<eng::NoiseProfile>(profile), "bigshake"}};
  eng::Task task = Run("ShakeActiveCamera", {ParamValue(false), ParamValue(std::string("big")), ParamValue(0.5f)});
  // No frame has run since the command, so the profile must be put on the camera at once. By 0.6 s
  // it must be off again.
  EXPECT_EQ(follower->noise().profile, profile);
  RunFor(0.6);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(follower->noise().profile, nullptr);
}

} // namespace
