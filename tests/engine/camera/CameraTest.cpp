// Camera projection: world to screen and back, viewports, target textures.
#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/model/Platform.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

class CameraTest : public EngineTest {
protected:
  CameraTest() {
    engine.Module<eng::Platform>().SetScreenSize({540, 960});
    auto* object = Make("Camera");
    object->tag = "MainCamera";
    object->transform().localPosition = {0, 1, -5};
    camera = object->AddComponent<eng::Camera>();
  }
  eng::Camera* camera = nullptr;
};

TEST_F(CameraTest, PointAheadProjectsToTheScreenCentre) {
  EXPECT_EQ(eng::Camera::main(), camera);
  const glm::vec3 p = camera->WorldToScreenPoint({0, 1, 5});
  EXPECT_NEAR(p.x, 270, 1e-3);
  EXPECT_NEAR(p.y, 480, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-4); // distance in front of the camera
}

TEST_F(CameraTest, ScreenAxesPointRightAndUp) {
  // +X is to the right of a camera looking along +Z, +Y is up; y grows upwards.
  const glm::vec3 right = camera->WorldToScreenPoint({1, 1, 0});
  const glm::vec3 up = camera->WorldToScreenPoint({0, 2, 0});
  EXPECT_GT(right.x, 270);
  EXPECT_NEAR(right.y, 480, 1e-3);
  EXPECT_GT(up.y, 480);
  EXPECT_LT(camera->WorldToScreenPoint({0, 1, -6}).z, 0); // behind
}

TEST_F(CameraTest, FieldOfViewSpansTheScreenHeight) {
  camera->fieldOfView = 90;
  // At distance d a 90-degree view spans d above and below the centre.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 1 + 4, -1}).y, 960, 1e-2);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 1 - 4, -1}).y, 0, 1e-2);
}

struct RoundTrip {
  glm::vec3 world;
};

TEST_F(CameraTest, ScreenPointsRoundTripThroughRays) {
  camera->transform().SetLocalEulerAngles({20, -30, 0});
  for (const glm::vec3 world : {glm::vec3(0.5f, 0.2f, 3), glm::vec3(-2, 3, 1), glm::vec3(1, -1, 8)}) {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0) continue;
    const eng::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    // The world point lies on the ray.
    const glm::vec3 toPoint = world - ray.origin;
    EXPECT_LT(glm::length(glm::cross(toPoint, ray.direction)), 1e-3f * glm::length(toPoint));
    const glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_LT(glm::length(back - world), 1e-3f);
  }
}

TEST_F(CameraTest, ViewportAndOrthographic) {
  camera->rect = {0.5f, 0, 0.5f, 1}; // the right half of the screen
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 1, 5}).x, 405, 1e-3);
  EXPECT_FLOAT_EQ(camera->aspect(), 270.0f / 960.0f);
  camera->rect = {0, 0, 1, 1};
  camera->orthographic = true;
  camera->orthographicSize = 2;
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 3, 50}).y, 960, 1e-2); // size is half the height
  const eng::Ray ray = camera->ScreenPointToRay({10, 10});
  EXPECT_NEAR(ray.direction.z, 1, 1e-5); // parallel rays
}

TEST_F(CameraTest, DegenerateSettingsStayFinite) {
  camera->fieldOfView = 0;
  camera->nearClipPlane = 0;
  camera->farClipPlane = -1;
  const glm::vec3 p = camera->WorldToScreenPoint({0, 1, 5});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraTest, OnlyTaggedCameraIsMain) {
  camera->object().tag = "Untagged";
  EXPECT_EQ(eng::Camera::main(), nullptr);
  camera->object().tag = "MainCamera";
  camera->SetEnabled(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
}

TEST_F(CameraTest, CullingMaskPicksLayers) {
  camera->cullingMask = 1 << 5;
  EXPECT_TRUE(camera->Sees(5));
  EXPECT_FALSE(camera->Sees(0));
  camera->cullingMask = -1;
  EXPECT_TRUE(camera->Sees(31));
}

} // namespace
