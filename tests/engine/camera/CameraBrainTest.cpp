// Virtual cameras and the brain: who is live, blends, damping, noise.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Assets.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

// The camera and the brain share one object, and the brain moves it. The default blend is linear
// and lasts 1 s, which is 60 frames, so the share shown after some frames is easy to work out.
class CameraBrainTest : public EngineTest {
protected:
  CameraBrainTest() {
    auto* main = Make("Main Camera");
    main->tag = "MainCamera";
    camera = main->AddComponent<eng::Camera>();
    brain = main->AddComponent<eng::CameraBrain>();
    brain->defaultBlend = {eng::BlendStyle::Linear, 1.0f};
  }

  // The new camera is enabled at once, so among equal priorities the one made last is live. Tests
  // that want it to wait disable it before the first frame.
  eng::VirtualCamera* Virtual(const char* name, glm::vec3 position, int priority = 10) {
    auto* o = Make(name);
    o->transform().localPosition = position;
    auto* v = o->AddComponent<eng::VirtualCamera>();
    v->priority = priority;
    return v;
  }

  glm::vec3 shown() const { return camera->transform().position(); }

  eng::Camera* camera = nullptr;
  eng::CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheHighestPriorityThenTheLastEnabledIsLive) {
  auto* a = Virtual("A", {1, 0, 0}, 10);
  auto* b = Virtual("B", {2, 0, 0}, 20);
  auto* c = Virtual("C", {3, 0, 0}, 10);
  RunFrames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), b);
  EXPECT_EQ(shown(), glm::vec3(2, 0, 0)); // the first live camera is cut to
  EXPECT_FALSE(brain->IsBlending());
  b->SetEnabled(false);
  RunFrames(1);
  // A and C are level at 10, and C was enabled later.
  EXPECT_EQ(brain->activeVirtualCamera(), c);
  // Switching A off and on makes it the last one enabled, which wins the tie.
  a->SetEnabled(false);
  a->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), a);
}

TEST_F(CameraBrainTest, ABlendReachesItsTargetInItsTime) {
  auto* a = Virtual("A", {0, 0, 0});
  auto* b = Virtual("B", {0, 0, 0});
  b->SetEnabled(false);
  b->transform().localPosition = {4, 0, 0};
  b->fieldOfView = 40;
  RunFrames(1);
  b->SetEnabled(true);
  RunFrames(1); // the switch: still showing A
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_FLOAT_EQ(brain->activeBlendDuration(), 1.0f);
  EXPECT_EQ(shown(), glm::vec3(0));
  // Half of the 1 s blend: x is half way from 0 to 4, and the field of view half way from A's 60
  // to B's 40.
  RunFrames(30);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(shown().x, 2, 1e-3); // linear: half way at half time
  EXPECT_NEAR(camera->fieldOfView, 50, 1e-3);
  // 59 frames after the switch the blend still runs, and the 60th ends it exactly on the target.
  RunFrames(29);
  EXPECT_TRUE(brain->IsBlending());
  RunFrames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(shown(), glm::vec3(4, 0, 0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  EXPECT_FLOAT_EQ(brain->activeBlendDuration(), 0);
  (void)a;
}

TEST_F(CameraBrainTest, BlendStylesAndCustomBlendsChooseTheCurve) {
  // The expected shares follow from the curves at 0.5: HardIn is 0.5 cubed, 0.125, while EaseIn
  // and EaseOut are 1 - cos 45° and sin 45°.
  struct Case {
    eng::BlendStyle style;
    float atHalf; // share of the way shown at half the time
  } cases[] = {{eng::BlendStyle::Linear, 0.5f},    {eng::BlendStyle::EaseInOut, 0.5f},
               {eng::BlendStyle::EaseIn, 0.2929f}, {eng::BlendStyle::EaseOut, 0.7071f},
               {eng::BlendStyle::HardIn, 0.125f},  {eng::BlendStyle::Cut, 1.0f}};
  auto* a = Virtual("A", {0, 0, 0});
  auto* b = Virtual("B", {1, 0, 0});
  b->SetEnabled(false);
  RunFrames(1);
  for (const Case& c : cases) {
    // An entry for this pair of cameras is used in place of defaultBlend.
    brain->customBlends = {{"A", "B", {c.style, 1.0f}}};
    b->SetEnabled(true);
    // One frame for the switch, which still shows A, and 30 for half of the blend.
    RunFrames(31);
    EXPECT_NEAR(shown().x, c.atHalf, 1e-3) << eng::EnumNames<eng::BlendStyle>::Name(c.style);
    b->SetEnabled(false);
    a->SetEnabled(false);
    a->SetEnabled(true);
    // The way back is a cut, so the next style starts from x = 0 with no blend left over.
    brain->customBlends = {{"", "A", {eng::BlendStyle::Cut, 0}}};
    RunFrames(1);
    EXPECT_EQ(shown(), glm::vec3(0));
  }
}

// A switch during a blend starts from what the camera shows, not from a camera.
TEST_F(CameraBrainTest, ASwitchMidBlendStartsFromTheShownPicture) {
  Virtual("A", {0, 0, 0});
  auto* b = Virtual("B", {4, 0, 0});
  b->SetEnabled(false);
  auto* c = Virtual("C", {0, 4, 0});
  c->SetEnabled(false);
  RunFrames(1);
  b->SetEnabled(true);
  RunFrames(31);
  const glm::vec3 mid = shown();
  c->SetEnabled(true);
  RunFrames(1);
  // The frame of the switch shows the new blend at its start, so the picture must not jump.
  EXPECT_EQ(shown(), mid);
  EXPECT_TRUE(brain->IsBlending());
  RunFrames(60);
  EXPECT_EQ(shown(), glm::vec3(0, 4, 0));
}

TEST_F(CameraBrainTest, AFollowingCameraCatchesUpAndThenStandsExactlyStill) {
  auto* target = Make("Target");
  auto* v = Virtual("Follower", {0, 0, 0});
  v->follow = target;
  v->lookAt = target;
  v->followOffset = {0, 1, -3};
  v->followDamping = glm::vec3(0.5f);
  RunFrames(1);
  EXPECT_EQ(shown(), glm::vec3(0, 1, -3)); // going live starts caught up
  target->transform().localPosition = {2, 0, 0};
  RunFrames(15); // a quarter second: behind, but on its way
  EXPECT_GT(shown().x, 0.5f);
  EXPECT_LT(shown().x, 2.0f);
  // Six times the damping time. The exact comparison after it needs the follower to land on its
  // goal, not just to come ever closer.
  RunFor(3);
  EXPECT_EQ(shown(), glm::vec3(2, 1, -3));
  const glm::quat settled = camera->transform().rotation();
  RunFrames(5);
  EXPECT_EQ(camera->transform().rotation(), settled);
  // It faces the target: the target projects to the middle of the picture.
  const glm::vec3 forward = camera->transform().forward();
  // From (2, 1, -3) to the target at (2, 0, 0) the direction is (0, -1, 3).
  EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -1, 3))), 1, 1e-4);
}

TEST_F(CameraBrainTest, TargetYawOffsetsTurnWithTheTarget) {
  auto* target = Make("Target");
  target->transform().SetEulerAngles({0, 90, 0}); // faces +X
  auto* v = Virtual("Follower", {0, 0, 0});
  v->follow = target;
  v->followSpace = eng::FollowSpace::TargetYaw;
  v->followOffset = {0, 1, -3}; // behind the target
  RunFrames(1);
  // A yaw of 90 degrees turns the offset (0, 1, -3) into (-3, 1, 0).
  EXPECT_NEAR(shown().x, -3, 1e-4);
  EXPECT_NEAR(shown().z, 0, 1e-4);
}

// Adds a profile that moves the camera along x only and also pitches it. It takes effect once a
// test gives it to a camera.
class NoiseTest : public CameraBrainTest {
protected:
  NoiseTest() {
    profile = std::make_shared<eng::NoiseProfile>();
    profile->positionX = {{3, 0.1f}};
    profile->pitch = {{5, 2}};
  }
  std::shared_ptr<eng::NoiseProfile> profile;
};

TEST_F(NoiseTest, ANoiseProfileShakesTheCameraByItsGains) {
  auto* v = Virtual("A", {0, 1, 0});
  RunFrames(2);
  const glm::vec3 still = shown();
  v->noise().profile = profile;
  RunFrames(1);
  const glm::vec3 first = shown();
  RunFrames(1);
  EXPECT_NE(first, shown());
  EXPECT_NE(first, still);
  // The x track reaches 0.1 at most and pitch does not move the position, so 0.1 bounds the
  // distance.
  EXPECT_LE(glm::length(shown() - still), 0.1f + 1e-5f);
  // Zero amplitude gain holds the camera where it would be without noise.
  v->noise().amplitudeGain = 0;
  RunFrames(1);
  EXPECT_EQ(shown(), still);
  // A half gain halves the offsets (same clock: frequency gain zero stops it).
  v->noise().amplitudeGain = 1;
  // With the noise clock stopped, both readings fall on the same point of the curve, so they
  // differ only by the gain.
  v->noise().frequencyGain = 0;
  RunFrames(1);
  const glm::vec3 full = shown() - still;
  v->noise().amplitudeGain = 0.5f;
  RunFrames(1);
  EXPECT_NEAR((shown() - still).x, full.x * 0.5f, 1e-5);
  // Without a profile the camera is back at its place exactly, so noise never builds up in the
  // position.
  v->noise().profile.reset();
  RunFrames(1);
  EXPECT_EQ(shown(), still);
}

} // namespace
