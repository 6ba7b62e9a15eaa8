// The headless render model: primitive meshes, materials by property name,
// renderer-owned material copies, the draw lists, figures, quality levels.
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Loader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/Light.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/Platform.h"
#include "engine/render/model/RenderSettings.h"
#include "engine/render/model/RenderWorld.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

class PrimitiveMeshTest : public ::testing::TestWithParam<std::tuple<eng::PrimitiveShape, eng::MeshDetail>> {};

TEST_P(PrimitiveMeshTest, TrianglesFaceOutAndFitTheUnitCube) {
  const auto [shape, detail] = GetParam();
  const eng::MeshData& mesh = eng::PrimitiveMesh(shape, detail);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const auto& v : mesh.vertices) {
    EXPECT_LE(glm::length(v.normal - glm::normalize(v.normal)), 1e-4f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(v.position[axis]), 0.5f + 1e-5f);
  }
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size());
    const auto& a = mesh.vertices[mesh.indices[t]];
    const auto& b = mesh.vertices[mesh.indices[t + 1]];
    const auto& c = mesh.vertices[mesh.indices[t + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    const glm::vec3 normal = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << t / 3 << " winds inwards";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Combine(::testing::Values(eng::PrimitiveShape::Box, eng::PrimitiveShape::Sphere,
                                                              eng::PrimitiveShape::Cylinder, eng::PrimitiveShape::Capsule,
                                                              eng::PrimitiveShape::Plane, eng::PrimitiveShape::Quad),
                                            ::testing::Values(eng::MeshDetail::Full, eng::MeshDetail::Low)));

TEST(PrimitiveMeshDetailTest, LowDetailCutsRoundShapesCoarser) {
  for (auto shape : {eng::PrimitiveShape::Sphere, eng::PrimitiveShape::Cylinder, eng::PrimitiveShape::Capsule})
    EXPECT_LE(eng::PrimitiveMesh(shape, eng::MeshDetail::Low).indices.size(),
              eng::PrimitiveMesh(shape, eng::MeshDetail::Full).indices.size() / 2)
        << eng::EnumNames<eng::PrimitiveShape>::Name(shape);
}

TEST(MaterialTest, ColourPropertiesByName) {
  eng::LogCapture log;
  eng::Material m;
  struct Case {
    const char* property;
    eng::Color* slot;
  } cases[] = {{"_BaseColor", &m.baseColor}, {"_Color", &m.baseColor}, {"_EmissionColor", &m.emissionColor},
               {"_SkyColor", &m.skyColor},   {"_HorizonColor", &m.horizonColor}, {"_GroundColor", &m.groundColor}};
  for (const auto& c : cases) {
    EXPECT_TRUE(m.SetColor(c.property, {0.1f, 0.2f, 0.3f, 0.4f})) << c.property;
    EXPECT_EQ(*c.slot, eng::Color(0.1f, 0.2f, 0.3f, 0.4f)) << c.property;
    EXPECT_EQ(m.GetColor(c.property), *c.slot);
    *c.slot = eng::Color::White();
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST(MaterialTest, UnknownPropertiesWarnAndChangeNothing) {
  eng::LogCapture log;
  eng::Material m;
  EXPECT_FALSE(m.SetColor("_Glow", eng::Color::Black()));
  EXPECT_FALSE(m.SetTextureOffset("_BumpMap", {1, 1}));
  EXPECT_EQ(m.baseColor, eng::Color::White());
  EXPECT_EQ(m.mainTextureOffset, glm::vec2(0));
  EXPECT_TRUE(log.Contains("Material has no colour property '_Glow'"));
  EXPECT_TRUE(log.Contains("Material has no texture property '_BumpMap'"));
  EXPECT_TRUE(m.SetTextureOffset("_MainTex", {0, -0.05f}));
  EXPECT_EQ(m.GetTextureOffset("_BaseMap"), glm::vec2(0, -0.05f));
}

class RenderSceneTest : public EngineTest {
protected:
  RenderSceneTest() {
    engine.scenes().SetBuildList({"render/Room.json"});
    engine.scenes().LoadScene("render/Room.json");
    RunFrames(1);
    world = &engine.Module<eng::RenderWorld>();
  }
  eng::RenderWorld* world = nullptr;
};

TEST_F(RenderSceneTest, LoadedSceneFillsTheDrawLists) {
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  EXPECT_EQ(world->cameras.size(), 2u);
  ASSERT_EQ(world->meshes.size(), 1u);
  ASSERT_NE(world->mainLight(), nullptr);
  EXPECT_FLOAT_EQ(world->mainLight()->intensity, 1.2f);
  ASSERT_NE(world->activeSettings(), nullptr);
  EXPECT_TRUE(world->activeSettings()->fog);
  EXPECT_EQ(world->particles.size(), 1u);
  ASSERT_EQ(world->figures.size(), 1u);
  EXPECT_FLOAT_EQ(world->figures[0]->height, 1.6f);

  auto* floor = world->meshes[0];
  EXPECT_EQ(floor->mesh, eng::PrimitiveShape::Plane);
  ASSERT_NE(floor->activeMaterial(), nullptr);
  EXPECT_EQ(floor->activeMaterial()->baseColor, eng::Color(1, 0, 0, 1));

  // Disabling takes a component off its list; enabling puts it back.
  floor->object().SetActive(false);
  EXPECT_TRUE(world->meshes.empty());
  floor->object().SetActive(true);
  EXPECT_EQ(world->meshes.size(), 1u);
}

TEST_F(RenderSceneTest, OwnMaterialCopyLeavesTheSharedAssetAlone) {
  auto* floor = world->meshes[0];
  const eng::Material* shared = floor->sharedMaterial.get();
  floor->material().SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(floor->activeMaterial()->baseColor, eng::Color(0, 1, 0, 1));
  EXPECT_EQ(shared->baseColor, eng::Color(1, 0, 0, 1));
  EXPECT_EQ(floor->activeMaterial()->mainTextureOffset, glm::vec2(0.25f, 0)); // copied fields
  floor->SetSharedMaterial(floor->sharedMaterial);
  EXPECT_FALSE(floor->hasOwnMaterial());
  EXPECT_EQ(floor->activeMaterial()->baseColor, eng::Color(1, 0, 0, 1));
}

TEST_F(RenderSceneTest, OverlayStackReferencesTheUiCamera) {
  eng::Camera* main = eng::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->object().name, "Main Camera");
  ASSERT_EQ(main->overlayStack.size(), 1u);
  EXPECT_EQ(main->overlayStack[0]->object().name, "UI Camera");
  EXPECT_EQ(main->overlayStack[0]->renderType, eng::CameraRenderType::Overlay);
  main->AddOverlay(main->overlayStack[0].Get()); // no duplicates
  main->AddOverlay(main);                         // nor itself
  EXPECT_EQ(main->overlayStack.size(), 1u);
}

TEST(CharacterFigureTest, StandingFigureIsAsTallAsAskedAndStandsOnTheGround) {
  eng::Engine engine(testing_support::TestConfig());
  auto* object = engine.scenes().CreateScene("S")->CreateObject("Figure");
  auto* figure = object->AddComponent<eng::CharacterFigure>();
  for (float height : {0.5f, 1.7f, 2.5f}) {
    figure->height = height;
    float top = -1e9f, bottom = 1e9f;
    std::set<std::string> names;
    for (const auto& part : figure->Parts()) {
      names.insert(part.name);
      for (float y : {-0.5f, 0.5f}) {
        const glm::vec4 p = part.local * glm::vec4(0, y, 0, 1);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
      }
    }
    for (const char* n : {"head", "torso", "leftArm", "rightArm", "leftLeg", "rightLeg"}) EXPECT_TRUE(names.count(n)) << n;
    EXPECT_NEAR(top, height, height * 0.08f);
    EXPECT_NEAR(bottom, 0, height * 0.04f);
  }
}

TEST(CharacterFigureTest, RaisingAnArmMovesOnlyThatArm) {
  eng::CharacterFigure figure;
  auto handOf = [&](const char* name) {
    for (const auto& part : figure.Parts())
      if (std::string(part.name) == name) return glm::vec3(part.local * glm::vec4(0, -0.5f, 0, 1));
    return glm::vec3(0);
  };
  const glm::vec3 left = handOf("leftForearm"), right = handOf("rightForearm");
  figure.pose.rightArmPitch = 90; // straight forward
  EXPECT_EQ(handOf("leftForearm"), left);
  EXPECT_GT(handOf("rightForearm").z, right.z + 0.3f);
  EXPECT_GT(handOf("rightForearm").y, right.y + 0.3f);
}

struct QualityCase {
  const char* name;
  int index;
};

TEST(PlatformTest, QualityLevelsByName) {
  eng::Engine engine(testing_support::TestConfig());
  auto& platform = engine.Module<eng::Platform>();
  EXPECT_EQ(platform.qualityLevels().size(), 3u);
  for (const QualityCase& c : {QualityCase{"Low", 0}, {"Medium", 1}, {"High", 2}, {"Ultra", -1}, {"high", -1}})
    EXPECT_EQ(platform.FindQualityLevel(c.name), c.index) << c.name;
  EXPECT_EQ(platform.qualityLevel(), 2);
  EXPECT_TRUE(platform.SetQualityLevel(0));
  EXPECT_FALSE(platform.SetQualityLevel(-1)); // keeps the current level
  EXPECT_FALSE(platform.SetQualityLevel(3));
  EXPECT_EQ(platform.quality().name, "Low");
  EXPECT_LT(platform.qualityLevels()[0].resolutionScale, platform.qualityLevels()[2].resolutionScale);

  platform.SetQualityLevels({{"Low", 1, 0, false}, {"Low", 1, 0, false}});
  EXPECT_EQ(platform.FindQualityLevel("Low"), -1); // two levels share the name
}

TEST(PlatformTest, FrameRateAndFolderAreKeptSane) {
  eng::Engine engine(testing_support::TestConfig());
  auto& platform = engine.Module<eng::Platform>();
  EXPECT_GE(platform.processorCount(), 1);
  platform.SetTargetFrameRate(0);
  EXPECT_EQ(platform.targetFrameRate(), eng::Platform::kMinFrameRate);
  platform.SetTargetFrameRate(30);
  EXPECT_EQ(platform.targetFrameRate(), 30);
  platform.SetDataFolder("/tmp/streamer");
  EXPECT_EQ(platform.dataFolder(), "/tmp/streamer/");
  platform.SetScreenSize({0, -5});
  EXPECT_EQ(platform.screenSize(), glm::ivec2(1, 1));
}

} // namespace

namespace {

// The shipped demo room loads headless, with no window and no GL.
TEST(DemoContentTest, DemoSceneLoadsHeadlessWithoutErrors) {
  eng::LogCapture log;
  eng::Engine engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
  ASSERT_TRUE(engine.scenes().LoadBuildList());
  engine.scenes().LoadScene("scenes/Demo.json");
  engine.RunFrames(2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  auto& world = engine.Module<eng::RenderWorld>();
  EXPECT_GE(world.meshes.size(), 20u);
  EXPECT_EQ(world.figures.size(), 1u);
  ASSERT_NE(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Camera::main()->overlayStack.size(), 1u);
  for (const auto* m : world.meshes) EXPECT_NE(m->activeMaterial(), nullptr) << m->object().name;
}

} // namespace
