// The camera service: the live camera and its targets, zoom and shakes.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/room/cameras/CameraService.h"

namespace {

// Builds a main camera with a brain and three virtual cameras for the service to switch between.
// The service object is activated only after its follower camera and noise lists are filled in.
class CameraServiceTest : public testing_support::RoomFixture {
protected:
  CameraServiceTest() {
    auto* main = Make("Main Camera");
    main->tag = "MainCamera";
    main->AddComponent<eng::Camera>();
    brain = main->AddComponent<eng::CameraBrain>();
    // Half a second is long against the single frames stepped after each switch, so a blend is
    // still running when the switching test looks for one.
    brain->defaultBlend = {eng::BlendStyle::Linear, 0.5f};
    follower = Virtual("Follower");
    point = Virtual("Point");
    other = Virtual("Other");
    auto* o = Make("Cameras");
    o->SetActive(false);
    cameras = o->AddComponent<game::CameraService>();
    cameras->characterFollowerCamera = follower;
    small = std::make_shared<eng::NoiseProfile>();
    big = std::make_shared<eng::NoiseProfile>();
    fallback = std::make_shared<eng::NoiseProfile>();
    cameras->noiseSettings = {{eng::AssetRef<eng::NoiseProfile>(small), "small"},
                              {eng::AssetRef<eng::NoiseProfile>(big), "bigshake"}};
    cameras->defaultNoiseSetting = eng::AssetRef<eng::NoiseProfile>(fallback);
    o->SetActive(true);
    target = Make("Streamer");
  }

  eng::VirtualCamera* Virtual(const char* name) {
    auto* v = Make(name)->AddComponent<eng::VirtualCamera>();
    // Virtual cameras start disabled, so one that is enabled later was enabled by the service.
    v->SetEnabled(false);
    return v;
  }

  eng::CameraBrain* brain = nullptr;
  eng::VirtualCamera *follower = nullptr, *point = nullptr, *other = nullptr;
  game::CameraService* cameras = nullptr;
  std::shared_ptr<eng::NoiseProfile> small, big, fallback;
  eng::SceneObject* target = nullptr;
};

TEST_F(CameraServiceTest, SwitchingDisablesThePreviousAndClearsItsTargetsWhenAsked) {
  // Targets are cleared only when that is asked for and the camera being left is not the follower.
  // The third row asks for it and still expects the follower to keep its targets.
  struct Case {
    bool clearTargets;
    bool fromFollower;
    bool cleared;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    eng::VirtualCamera* from = c.fromFollower ? follower : point;
    cameras->SetVirtualCamera(from, target, target);
    RunFrames(1);
    // The brain is checked besides the service because it picks the live camera by itself, a frame
    // after the enabling.
    EXPECT_EQ(brain->activeVirtualCamera(), from);
    cameras->SetVirtualCamera(other, c.clearTargets);
    RunFrames(1);
    EXPECT_FALSE(from->enabled());
    EXPECT_TRUE(other->enabled());
    EXPECT_EQ(cameras->ActiveVirtualCamera(), other);
    EXPECT_EQ(brain->activeVirtualCamera(), other);
    EXPECT_EQ(from->follow.Get() == nullptr, c.cleared);
    EXPECT_EQ(from->lookAt.Get() == nullptr, c.cleared);
  }
  cameras->SetVirtualCamera(nullptr);
  EXPECT_EQ(cameras->ActiveVirtualCamera(), other); // no camera: nothing changes
  cameras->SetFollowerCamera();
  EXPECT_EQ(cameras->ActiveVirtualCamera(), follower);
  EXPECT_TRUE(brain->IsBlending());
}

TEST_F(CameraServiceTest, AZoomGoesInAndBackOutByItsRepeatCount) {
  cameras->SetVirtualCamera(point);
  point->fieldOfView = 40;
  // The repeat count counts single legs: the first takes the lens from 40 to 30 in 0.5 s and the
  // second brings it back to 40 by 1 s.
  cameras->ZoomActiveCamera(10, 0.5f, 2, true);
  RunFor(0.5);
  EXPECT_NEAR(point->fieldOfView, 30, 1e-3);
  RunFor(0.25);
  EXPECT_GT(point->fieldOfView, 30);
  RunFor(0.3);
  EXPECT_NEAR(point->fieldOfView, 40, 1e-3);
  // Out first, forever, until stopped: the lens stays where it was stopped.
  cameras->ZoomActiveCamera(5, 0.5f, -1, false);
  // At 0.5 s a leg, 2.25 s are four and a half legs: four end at 40 again, and half of the next
  // one out by 5 gives 42.5.
  RunFor(2.25);
  EXPECT_NEAR(point->fieldOfView, 42.5f, 0.1f);
  cameras->StopZoomTween();
  const float stopped = point->fieldOfView;
  // A second more would be two further legs, so an unchanged lens shows that the endless tween is
  // really gone.
  RunFor(1);
  EXPECT_FLOAT_EQ(point->fieldOfView, stopped);
}

TEST_F(CameraServiceTest, AShakeIdPicksTheFirstDefinitionContainingIt) {
  // The given text need only be part of a definition's id, so big finds bigshake. Case counts, so
  // Big finds nothing and the result is null.
  struct Case {
    const char* id;
    const eng::NoiseProfile* expected;
  } cases[] = {{"big", big.get()}, {"small", small.get()}, {"", small.get()}, {"Big", nullptr}};
  for (const Case& c : cases) {
    const auto* found = cameras->FindNoiseSetting(c.id);
    EXPECT_EQ(found ? found->noiseSetting.get() : nullptr, c.expected) << c.id;
  }
}

TEST_F(CameraServiceTest, AShakeFadesItsGainsOverItsDurationThenStops) {
  cameras->SetVirtualCamera(point);
  RunFrames(1);
  cameras->ShakeActiveCameraByID("big", 1);
  EXPECT_EQ(point->noise().profile.get(), big.get());
  RunFor(0.5);
  // The gain falls evenly from 1 to 0 over the duration, so half of it is left after 0.5 s, and
  // the frequency follows the amplitude.
  EXPECT_NEAR(point->noise().amplitudeGain, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(point->noise().frequencyGain, point->noise().amplitudeGain);
  RunFor(0.55);
  EXPECT_EQ(point->noise().profile, nullptr);
  // When the shake ends the profile is removed and the gain goes back to 1, not left at the 0 it
  // faded to.
  EXPECT_FLOAT_EQ(point->noise().amplitudeGain, 1);
  // An id nothing contains shakes with the default, with a warning.
  cameras->ShakeActiveCameraByID("quake", 1);
  EXPECT_EQ(point->noise().profile.get(), fallback.get());
  EXPECT_TRUE(log.Contains("No camera shake like 'quake'"));
}

TEST_F(CameraServiceTest, TheManualShakeNeedsAShakingCamera) {
  // Nothing shakes yet: stopping only logs the message, and changing the settings reports false.
  cameras->StopShake();
  EXPECT_TRUE(log.Contains(game::CameraService::kNoShakingCam));
  EXPECT_FALSE(cameras->SetShakeSettings(0.5f));
  // The shake runs on the camera passed in; no camera has been made active in this test.
  cameras->StartShake(point, big);
  // An empty optional leaves the frequency as it was, so only the amplitude drops to 0.25.
  EXPECT_TRUE(cameras->SetShakeSettings(0.25f, std::nullopt));
  EXPECT_FLOAT_EQ(point->noise().amplitudeGain, 0.25f);
  EXPECT_FLOAT_EQ(point->noise().frequencyGain, 1);
  cameras->StopShake();
  EXPECT_EQ(point->noise().profile, nullptr);
  // Stopping also forgets the camera, so settings are refused again as they were before the start.
  EXPECT_FALSE(cameras->SetShakeSettings(0.5f));
}

} // namespace
