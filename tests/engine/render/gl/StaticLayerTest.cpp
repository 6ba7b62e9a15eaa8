// The kept picture of the still room: once the furniture has settled, each
// frame starts from a copy of it and draws only what moves. It must look
// exactly like the room drawn whole, and any change must show at once.
#include "GlTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/Light.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/MotionTracker.h"
#include "engine/render/model/Platform.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;

constexpr int kSettled = eng::MotionTracker::kSettleFrames + 3; // frames until the copy is in use

class StaticLayerTest : public gl_test::GlTest, public ::testing::WithParamInterface<bool> {
protected:
  StaticLayerTest() : GlTest(STREAMER_TEST_DATA_DIR, Options(GetParam())) {
    // Single-sampled with shadows, as on the two-core machines that need it.
    engine.Module<eng::Platform>().SetQualityLevels({{"Plain", 1, 0, true}});
    auto* camera = scene->CreateObject("Camera");
    camera->transform().localPosition = {0, 1.5f, -4};
    camera->transform().SetLocalEulerAngles({15, 0, 0});
    view = camera;
    auto* c = camera->AddComponent<eng::Camera>();
    c->clearFlags = eng::CameraClear::Skybox;
    sun = scene->CreateObject("Sun")->AddComponent<eng::Light>();
    sun->transform().SetLocalEulerAngles({50, 30, 0});
    floor = Mesh("Floor", eng::PrimitiveShape::Plane, {0, 0, 0}, {6, 1, 6}, {0.8f, 0.7f, 0.6f, 1});
    floor->castShadows = false; // as rooms author it: shadows fall on the floor, not from it
    box = Mesh("Box", eng::PrimitiveShape::Box, {-0.8f, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
    auto* figure = scene->CreateObject("Figure");
    figure->transform().localPosition = {1.2f, 0, -0.8f};
    figure->AddComponent<eng::CharacterFigure>();
  }
  void SetUp() override { ASSERT_TRUE(started) << "no GL context under the offscreen driver"; }
  static eng::WindowOptions Options(bool desktopGl) {
    eng::WindowOptions options;
    options.preferDesktopGl = desktopGl;
    return options;
  }
  eng::MeshRenderer* Mesh(const char* name, eng::PrimitiveShape shape, glm::vec3 at, glm::vec3 scale,
                          eng::Color color) {
    auto* o = scene->CreateObject(name);
    o->transform().localPosition = at;
    o->transform().localScale = scale;
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->mesh = shape;
    m->material().baseColor = color;
    return m;
  }
  Picture Settle() {
    for (int i = 0; i < kSettled; ++i) Frame();
    return Frame();
  }
  // Channels more than a rounding step apart: the first frames draw
  // straight onto the screen, later ones copy the scene buffer onto it.
  static int Differences(const Picture& a, const Picture& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) n += std::abs(a.rgba[i] - b.rgba[i]) > 1;
    return n;
  }

  // Mean difference of the channels, 0..255.
  static double MeanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(std::max<std::size_t>(a.rgba.size(), 1));
  }

  eng::SceneObject* view = nullptr; // the camera's object
  eng::Light* sun = nullptr;
  eng::MeshRenderer* floor = nullptr;
  eng::MeshRenderer* box = nullptr;
};

TEST_P(StaticLayerTest, TheKeptRoomLooksLikeTheRoomDrawnWhole) {
  const Picture whole = Frame(); // nothing has settled yet
  const Picture kept = Settle();
  EXPECT_EQ(Differences(whole, kept), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_P(StaticLayerTest, AMovedBoxShowsAtItsNewPlaceAtOnce) {
  const Picture before = Settle();
  box->transform().localPosition.x = -2.2f;
  const Picture moved = Frame();
  box->transform().localPosition.x = -0.8f;
  Settle();
  box->transform().localPosition.x = -2.2f;
  const Picture movedAfterSettling = Settle();
  EXPECT_GT(Differences(before, moved), 1000) << "the old place shows the floor again";
  EXPECT_EQ(Differences(moved, movedAfterSettling), 0);
}

TEST_P(StaticLayerTest, LightAndColourChangesRedrawTheStillRoom) {
  const Picture before = Settle();
  sun->intensity = 0.3f;
  const Picture dimmer = Frame();
  EXPECT_LT(dimmer.At(270, 800).luminance(), before.At(270, 800).luminance() - 10) << "the floor darkens";
  floor->material().baseColor = {0.2f, 0.7f, 0.6f, 1};
  EXPECT_LT(Frame().At(270, 800).r, dimmer.At(270, 800).r - 10) << "the floor turns green";
}

TEST_P(StaticLayerTest, AFigureBehindASettledBoxStaysHidden) {
  box->transform().localPosition = {1.2f, 0.8f, -1.6f}; // in front of the figure
  box->transform().localScale = {1.2f, 1.6f, 0.4f};
  const Picture whole = Frame();
  const Picture kept = Settle();
  EXPECT_EQ(Differences(whole, kept), 0) << "the kept depth hides the figure as drawing the box did";
}

TEST_P(StaticLayerTest, AMovingCameraDrawsASofterRoomAndTheStillFrameAfterLooksAsBefore) {
  const bool software = engine.Module<eng::Platform>().softwareRenderer();
  const glm::vec3 home = view->transform().localPosition;
  const Picture before = Settle();
  EXPECT_FALSE(renderer->stats().movingScene);
  for (int i = 1; i <= 4; ++i) {
    view->transform().localPosition.x = home.x + 0.02f * static_cast<float>(i);
    Frame();
    EXPECT_EQ(renderer->stats().movingScene, software) << "frame " << i << " of the move";
  }
  view->transform().localPosition = home;
  const Picture arriving = Frame(); // moved since the last frame: drawn at the moving size
  const Picture still = Frame();    // the first frame standing still
  EXPECT_FALSE(renderer->stats().movingScene);
  EXPECT_EQ(Differences(still, before), 0) << "sharp again at once";
  EXPECT_EQ(Differences(Settle(), before), 0);
  // The moving picture is the same room, a little softer.
  EXPECT_LT(MeanDifference(arriving, before), 4.0);
  if (software) {
    EXPECT_GT(Differences(arriving, before), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Apis, StaticLayerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DesktopGl33" : "Es30"; });

} // namespace
