// The headless render model: primitive meshes, materials by property name,
// renderer-owned material copies, the draw lists, figures, quality levels.
#include <functional>
#include <set>
#include <string>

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

// Runs once for each pairing of six shapes and two levels of detail, twelve cases in all.
class PrimitiveMeshTest : public ::testing::TestWithParam<std::tuple<eng::PrimitiveShape, eng::MeshDetail>> {};

TEST_P(PrimitiveMeshTest, TrianglesFaceOutAndFitTheUnitCube) {
  const auto [shape, detail] = GetParam();
  const eng::MeshData& mesh = eng::PrimitiveMesh(shape, detail);
  // An empty mesh would pass the loops below without checking anything.
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const auto& v : mesh.vertices) {
    // A unit normal equals its own normalised form, while one of length 1.1 would be off by 0.1. A
    // zero normal gives NaN here, and since no comparison with NaN holds, it fails too.
    EXPECT_LE(glm::length(v.normal - glm::normalize(v.normal)), 1e-4f);
    // The unit cube reaches from -0.5 to 0.5 on each axis; the small extra allows for rounding.
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(v.position[axis]), 0.5f + 1e-5f);
  }
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    ASSERT_LT(mesh.indices[t + 2], mesh.vertices.size());
    const auto& a = mesh.vertices[mesh.indices[t]];
    const auto& b = mesh.vertices[mesh.indices[t + 1]];
    const auto& c = mesh.vertices[mesh.indices[t + 2]];
    // The cross product points to the side from which the corners run counter-clockwise. For
    // corners (0,0,0), (1,0,0), (0,1,0) it is +Z, and with three +Z normals the dot product is 3.
    // Swapping two corners gives -3, and a triangle without area gives 0, so both fail.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    const glm::vec3 normal = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << t / 3 << " winds inwards";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Combine(::testing::Values(eng::PrimitiveShape::Box, eng::PrimitiveShape::Sphere,
                                                              eng::PrimitiveShape::Cylinder,
                                                              eng::PrimitiveShape::Capsule, eng::PrimitiveShape::Plane,
                                                              eng::PrimitiveShape::Quad),
                                            ::testing::Values(eng::MeshDetail::Full, eng::MeshDetail::Low)));

// At most half the indices means at most half the triangles, as each takes three.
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
    // Points into the material above, so the check reads the field directly and not only through
    // GetColor.
    eng::Color* slot;
  } cases[] = {{"_BaseColor", &m.baseColor}, {"_Color", &m.baseColor},           {"_EmissionColor", &m.emissionColor},
               {"_SkyColor", &m.skyColor},   {"_HorizonColor", &m.horizonColor}, {"_GroundColor", &m.groundColor}};
  // Each field is set back to white after its check. Otherwise _Color, which shares baseColor with
  // _BaseColor, would pass on the value left by the case before.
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
  // An unknown name returns false and logs a warning, so a misspelt property neither stops the
  // game nor goes unnoticed.
  EXPECT_FALSE(m.SetColor("_Glow", eng::Color::Black()));
  EXPECT_FALSE(m.SetTextureOffset("_BumpMap", {1, 1}));
  EXPECT_EQ(m.baseColor, eng::Color::White());
  EXPECT_EQ(m.mainTextureOffset, glm::vec2(0));
  EXPECT_TRUE(log.Contains("Material has no colour property '_Glow'"));
  EXPECT_TRUE(log.Contains("Material has no texture property '_BumpMap'"));
  EXPECT_TRUE(m.SetTextureOffset("_MainTex", {0, -0.05f}));
  // Set through _MainTex and read through _BaseMap: both names lead to the same offset.
  EXPECT_EQ(m.GetTextureOffset("_BaseMap"), glm::vec2(0, -0.05f));
}

class RenderSceneTest : public EngineTest {
protected:
  RenderSceneTest() {
    // The scene is entered in the build list before it is loaded by the same path.
    engine.scenes().SetBuildList({"render/Room.json"});
    engine.scenes().LoadScene("render/Room.json");
    // One frame passes before any test reads the draw lists.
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

  // The pointer stays good while the list empties below, because switching the object off removes
  // the entry but does not destroy the renderer.
  auto* floor = world->meshes[0];
  EXPECT_EQ(floor->mesh, eng::PrimitiveShape::Plane);
  ASSERT_NE(floor->activeMaterial(), nullptr);
  EXPECT_EQ(floor->activeMaterial()->baseColor, eng::Color(1, 0, 0, 1));

  // Disabling takes a component off its list; enabling puts it back.
  floor->object().SetActive(false);
  // Switching off the object is enough; the renderer's own enabled flag is not touched.
  EXPECT_TRUE(world->meshes.empty());
  floor->object().SetActive(true);
  EXPECT_EQ(world->meshes.size(), 1u);
}

TEST_F(RenderSceneTest, OwnMaterialCopyLeavesTheSharedAssetAlone) {
  auto* floor = world->meshes[0];
  // Taken before the edit, to watch the shared asset itself and not whatever the renderer uses
  // later.
  const eng::Material* shared = floor->sharedMaterial.get();
  // The call to material() gives the renderer its own copy, and the colour goes into that. Other
  // renderers using the asset keep their look.
  floor->material().SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(floor->activeMaterial()->baseColor, eng::Color(0, 1, 0, 1));
  EXPECT_EQ(shared->baseColor, eng::Color(1, 0, 0, 1));
  EXPECT_EQ(floor->activeMaterial()->mainTextureOffset, glm::vec2(0.25f, 0)); // copied fields
  // Setting the shared material drops the private copy, even when it is the same asset as before,
  // so the floor turns from green back to red.
  floor->SetSharedMaterial(floor->sharedMaterial);
  EXPECT_FALSE(floor->hasOwnMaterial());
  EXPECT_EQ(floor->activeMaterial()->baseColor, eng::Color(1, 0, 0, 1));
}

TEST_F(RenderSceneTest, OverlayStackReferencesTheUiCamera) {
  eng::Camera* main = eng::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->object().name, "Main Camera");
  // Asserted, because the lines below index the first entry.
  ASSERT_EQ(main->overlayStack.size(), 1u);
  EXPECT_EQ(main->overlayStack[0]->object().name, "UI Camera");
  EXPECT_EQ(main->overlayStack[0]->renderType, eng::CameraRenderType::Overlay);
  // The stack holds references, so Get() is needed to pass the camera itself.
  main->AddOverlay(main->overlayStack[0].Get()); // no duplicates
  main->AddOverlay(main);                        // nor itself
  EXPECT_EQ(main->overlayStack.size(), 1u);
}

TEST(CharacterFigureTest, StandingFigureIsAsTallAsAskedAndStandsOnTheGround) {
  eng::Engine engine(testing_support::TestConfig());
  auto* object = engine.scenes().CreateScene("S")->CreateObject("Figure");
  auto* figure = object->AddComponent<eng::CharacterFigure>();
  // The same figure is used for all heights, which also shows that the parts follow a height
  // changed later.
  for (float height : {0.5f, 1.7f, 2.5f}) {
    figure->height = height;
    // Far outside any figure, so the first point measured replaces both values.
    float top = -1e9f, bottom = 1e9f;
    std::set<std::string> names;
    for (const auto& part : figure->Parts()) {
      names.insert(part.name);
      for (float y : {-0.5f, 0.5f}) {
        // Takes the two ends of the part's middle axis into figure space; rounded or tilted parts
        // may reach slightly further, which the tolerances below allow for.
        const glm::vec4 p = part.local * glm::vec4(0, y, 0, 1);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
      }
    }
    for (const char* n : {"head", "torso", "leftArm", "rightArm", "leftLeg", "rightLeg"})
      EXPECT_TRUE(names.count(n)) << n;
    // The tolerances grow with the figure: at 1.7 tall the top may be off by 0.136 and the feet by
    // 0.068.
    EXPECT_NEAR(top, height, height * 0.08f);
    EXPECT_NEAR(bottom, 0, height * 0.04f);
  }
}

TEST(CharacterFigureTest, RaisingAnArmMovesOnlyThatArm) {
  eng::CharacterFigure figure;
  // Captures the figure by reference, so each call measures the pose as it is at that moment.
  auto handOf = [&](const char* name) {
    for (const auto& part : figure.Parts())
      if (std::string(part.name) == name) return glm::vec3(part.local * glm::vec4(0, -0.5f, 0, 1));
    return glm::vec3(0);
  };
  const glm::vec3 left = handOf("leftForearm"), right = handOf("rightForearm");
  figure.pose.rightArmPitch = 90; // straight forward
  // Exact equality is meant: the left arm must not depend on the right one's angle at all.
  EXPECT_EQ(handOf("leftForearm"), left);
  EXPECT_GT(handOf("rightForearm").z, right.z + 0.3f);
  // At rest the arm hangs down, so raising it to the front moves its end up as well as forward.
  EXPECT_GT(handOf("rightForearm").y, right.y + 0.3f);
}

// Where a part's far joint is (a forearm's hand, a shin's ankle) in figure space.
glm::vec3 EndOf(const eng::CharacterFigure& figure, const char* part) {
  // The range-for keeps the temporary list alive for the whole loop, and the point is returned by
  // value, so nothing refers to the list afterwards.
  for (const auto& p : figure.Parts())
    if (std::string(p.name) == part) return glm::vec3(p.local * glm::vec4(0, -0.5f, 0, 1));
  ADD_FAILURE() << "no part " << part;
  return glm::vec3(0);
}

glm::vec3 CentreOf(const eng::CharacterFigure& figure, const char* part) {
  // The translation column of the matrix is the middle of the part.
  for (const auto& p : figure.Parts())
    if (std::string(p.name) == part) return glm::vec3(p.local[3]);
  ADD_FAILURE() << "no part " << part;
  return glm::vec3(0);
}

// One animator state and what its pose must look like. The state also serves as the test's name,
// so it must be unique and usable as an identifier.
struct StatePoseCase {
  const char* state;
  // Checks the figure posed 0.25 s into the state (a quarter of a walking step).
  std::function<void(const eng::CharacterFigure& posed, const eng::CharacterFigure& standing)> check;
};

class CharacterStateTest : public ::testing::TestWithParam<StatePoseCase> {};

TEST_P(CharacterStateTest, TheAnimatorStateNamesThePose) {
  // The standing figure keeps the default pose, as the measure for the posed one.
  eng::CharacterFigure standing, posed;
  const auto pose = eng::CharacterFigure::StatePose(GetParam().state, 0.25f);
  // A state without a pose gives an empty optional, which must not be dereferenced below.
  ASSERT_TRUE(pose.has_value());
  posed.pose = *pose;
  GetParam().check(posed, standing);
}

INSTANTIATE_TEST_SUITE_P(
    States, CharacterStateTest,
    ::testing::Values(StatePoseCase{"Idle",
                                    [](const auto& posed, const auto& standing) {
                                      // Only the heights of ankle and torso are held to the
                                      // standing figure, which leaves an idle pose free to move
                                      // elsewhere.
                                      EXPECT_NEAR(EndOf(posed, "leftShin").y, EndOf(standing, "leftShin").y, 1e-4f);
                                      EXPECT_NEAR(CentreOf(posed, "torso").y, CentreOf(standing, "torso").y, 1e-4f);
                                    }},
                      StatePoseCase{"Sit",
                                    [](const auto& posed, const auto& standing) {
                                      // Sitting has to lower the whole body, not just bend the
                                      // legs.
                                      EXPECT_LT(CentreOf(posed, "torso").y, CentreOf(standing, "torso").y - 0.25f);
                                      EXPECT_GT(EndOf(posed, "leftLeg").z, 0.3f);   // knees in front
                                      EXPECT_LT(EndOf(posed, "leftShin").y, 0.15f); // feet near the floor
                                    }},
                      StatePoseCase{"Walk",
                                    [](const auto& posed, const auto&) {
                                      // Mid-stride: one foot ahead, the other behind, arms the other way.
                                      EXPECT_GT(EndOf(posed, "leftShin").z, 0.1f);
                                      EXPECT_LT(EndOf(posed, "rightShin").z, -0.1f);
                                      // The left hand trails while the left foot leads.
                                      EXPECT_LT(EndOf(posed, "leftForearm").z, EndOf(posed, "rightForearm").z);
                                    }},
                      StatePoseCase{"Wave",
                                    [](const auto& posed, const auto& standing) {
                                      // The end of the forearm has to rise above the middle of the
                                      // head to read as a wave.
                                      EXPECT_GT(EndOf(posed, "rightForearm").y, CentreOf(posed, "head").y);
                                      // A wave uses the right arm alone, so the left is compared
                                      // exactly.
                                      EXPECT_EQ(EndOf(posed, "leftForearm"), EndOf(standing, "leftForearm"));
                                    }},
                      StatePoseCase{"Talk",
                                    [](const auto& posed, const auto& standing) {
                                      EXPECT_GT(EndOf(posed, "rightForearm").z,
                                                EndOf(standing, "rightForearm").z + 0.2f);
                                    }}),
    [](const auto& info) { return std::string(info.param.state); });

TEST(CharacterStateTest, SwingingStatesMoveWithTimeInTheState) {
  for (const char* state : {"Walk", "Wave", "Talk"}) {
    eng::CharacterFigure a, b;
    // Dereferenced without a check, which holds because these three names also pass the has_value
    // test above. The same state at two times must give two different arms.
    a.pose = *eng::CharacterFigure::StatePose(state, 0.1f);
    b.pose = *eng::CharacterFigure::StatePose(state, 0.3f);
    EXPECT_NE(EndOf(a, "rightForearm"), EndOf(b, "rightForearm")) << state;
  }
  // An unknown state gives an empty optional rather than a default pose, so the caller can tell
  // the two apart.
  EXPECT_FALSE(eng::CharacterFigure::StatePose("Dance", 0).has_value());
  EXPECT_FALSE(eng::CharacterFigure::StatePose("walk", 0).has_value()); // names are exact
}

class CharacterFigureStateTest : public EngineTest {
protected:
  // The object is made in the initialiser list, after the EngineTest base has set up the engine.
  CharacterFigureStateTest() : figure(Make("Streamer")->AddComponent<eng::CharacterFigure>()) {}
  eng::CharacterFigure* figure;
};

TEST_F(CharacterFigureStateTest, EachFramePosesTheFigureByItsState) {
  figure->pose.rightArmPitch = 35;
  RunFrames(2);
  // With an empty state the frame update leaves the pose alone, so a pose set by hand or by a
  // scene stays.
  EXPECT_EQ(figure->pose.rightArmPitch, 35) << "no state keeps the authored pose";

  figure->state = "Walk";
  RunFrames(1);
  // Read after the first frame in the state, as the starting point the swing is measured from.
  const float started = figure->pose.leftLegPitch;
  RunFrames(15); // a quarter of a second at the fixed step: a quarter of a stride
  // The state's clock may be one step off, depending on whether the frame that entered it counts:
  // 15 steps of 1/60 s are 0.25 s, 16 are 0.267 s. The tolerance leaves room for that.
  EXPECT_NEAR(figure->pose.leftLegPitch, eng::CharacterFigure::StatePose("Walk", 0.25f)->leftLegPitch, 1.0f);
  EXPECT_NE(figure->pose.leftLegPitch, started);

  figure->state = "Sit";
  RunFrames(1);
  // The new state replaces the walking pose within one frame, with no blend left in the hip
  // height.
  EXPECT_EQ(figure->pose.hipHeight, eng::CharacterFigure::StatePose("Sit", 0)->hipHeight);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(CharacterFigureStateTest, AStateWithoutAPoseStandsAndIsLoggedOnce) {
  figure->pose.rightArmPitch = 35;
  figure->state = "Backflip";
  RunFrames(5);
  // Unlike an empty state, an unknown one overwrites the authored 35 with the default pose.
  EXPECT_EQ(figure->pose.rightArmPitch, eng::FigurePose{}.rightArmPitch);
  EXPECT_EQ(figure->pose.hipHeight, 1);
  // Five frames ran but only one warning may appear, or a wrong name would flood the log.
  // Asserted, since the lines below read the last entry.
  ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1);
  // The warning gives both the state and the object, so the figure can be found in its scene.
  EXPECT_NE(log.Lines().back().text.find("'Backflip'"), std::string::npos);
  EXPECT_NE(log.Lines().back().text.find("'Streamer'"), std::string::npos);
}

struct QualityCase {
  const char* name;
  // Expected position in the list of levels, or -1 when no single level has the name.
  int index;
};

TEST(PlatformTest, QualityLevelsByName) {
  eng::Engine engine(testing_support::TestConfig());
  auto& platform = engine.Module<eng::Platform>();
  EXPECT_EQ(platform.qualityLevels().size(), 3u);
  // The match is exact, so "high" is not found although "High" is.
  for (const QualityCase& c : {QualityCase{"Low", 0}, {"Medium", 1}, {"High", 2}, {"Ultra", -1}, {"high", -1}})
    EXPECT_EQ(platform.FindQualityLevel(c.name), c.index) << c.name;
  // The platform starts on the last level of its default list, High.
  EXPECT_EQ(platform.qualityLevel(), 2);
  EXPECT_TRUE(platform.SetQualityLevel(0));
  EXPECT_FALSE(platform.SetQualityLevel(-1)); // keeps the current level
  EXPECT_FALSE(platform.SetQualityLevel(3));
  // Still the level set before the two refused calls.
  EXPECT_EQ(platform.quality().name, "Low");
  EXPECT_LT(platform.qualityLevels()[0].resolutionScale, platform.qualityLevels()[2].resolutionScale);

  // With two levels of one name neither can be meant, so the search reports none instead of taking
  // the first.
  platform.SetQualityLevels({{"Low", 1, 0, false}, {"Low", 1, 0, false}});
  EXPECT_EQ(platform.FindQualityLevel("Low"), -1); // two levels share the name
}

TEST(PlatformTest, HighMultisamplesOnlyOnAGpuWhateverTheCores) {
  eng::Engine engine(testing_support::TestConfig());
  auto& platform = engine.Module<eng::Platform>();
  auto samples = [&](const char* level) {
    // Looks the level up afresh on each call, because the list changes during the test. The name
    // must exist, as -1 cast to size_t would index far outside the list.
    return platform.qualityLevels()[static_cast<std::size_t>(platform.FindQualityLevel(level))].msaaSamples;
  };
  EXPECT_EQ(samples("High"), 0); // software until the renderer says otherwise
  // Switching the renderer kind updates the sample counts of the default levels already in place.
  platform.SetSoftwareRenderer(false);
  EXPECT_EQ(samples("High"), 4);
  EXPECT_EQ(samples("Medium"), 0);
  EXPECT_EQ(samples("Low"), 0);
  for (int cores : {1, 2, 15, 64}) { // the core count never changes the picture
    platform.SetProcessorCount(cores);
    EXPECT_EQ(samples("High"), 4) << cores;
  }
  platform.SetSoftwareRenderer(true);
  EXPECT_EQ(samples("High"), 0);

  platform.SetQualityLevels({{"Sharp", 1, 2, true}}); // levels of the game's own stay as given
  // Switched to hardware and back, since either change would rewrite the 2 samples if the game's
  // levels were treated like the default ones.
  platform.SetSoftwareRenderer(false);
  platform.SetSoftwareRenderer(true);
  EXPECT_EQ(samples("Sharp"), 2);
  // An empty list brings the default levels back. The renderer is marked as software at this
  // point, so High has no multisampling.
  platform.SetQualityLevels({});
  EXPECT_EQ(samples("High"), 0);
}

TEST(PlatformTest, SoftwareRasterisersAreKnownByName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The known names are found inside longer strings, such as SwiftShader within an ANGLE
  // description. An empty name counts as hardware.
  for (const Case& c :
       {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true}, Case{"Mesa Offscreen swrast", true},
        Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))", true}, Case{"Mali-G78", false},
        Case{"AMD Radeon RX 6600 (radeonsi, navi23)", false}, Case{"", false}})
    EXPECT_EQ(eng::Platform::IsSoftwareRendererName(c.renderer), c.software) << c.renderer;
}

TEST(PlatformTest, MultisamplingIsChosenByTheRendererAndTheLevelAlone) {
  struct Case {
    const char* renderer;
    const char* level;
    int samples;
  };
  // Only High on a hardware renderer gets 4 samples; a software renderer or a lower level gives 0.
  for (const Case& c :
       {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", "High", 0}, Case{"softpipe", "High", 0},
        Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))", "High", 0}, Case{"Mesa Offscreen swrast", "High", 0},
        Case{"Mali-G78", "High", 4}, Case{"AMD Radeon RX 6600 (radeonsi, navi23)", "High", 4},
        Case{"Mali-G78", "Medium", 0}, Case{"Mali-G78", "Low", 0}, Case{"llvmpipe (LLVM 15.0.6, 256 bits)", "Low", 0}})
    EXPECT_EQ(eng::Platform::DefaultSamples(c.renderer, c.level), c.samples) << c.renderer << " at " << c.level;
  // The levels a platform offers agree, at any core count.
  eng::Engine engine(testing_support::TestConfig());
  auto& platform = engine.Module<eng::Platform>();
  for (const char* renderer : {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mali-G78"})
    for (int cores : {1, 2, 15, 64}) {
      platform.SetProcessorCount(cores);
      // The name is turned into the flag the platform keeps, so this ties the flag and
      // DefaultSamples, which takes the name itself, to the same answer.
      platform.SetSoftwareRenderer(eng::Platform::IsSoftwareRendererName(renderer));
      // Compares every level on offer, so a default level added later is checked as well.
      for (const eng::QualityLevel& level : platform.qualityLevels())
        EXPECT_EQ(level.msaaSamples, eng::Platform::DefaultSamples(renderer, level.name)) << renderer << cores;
    }
}

TEST(PlatformTest, FrameRateAndFolderAreKeptSane) {
  eng::Engine engine(testing_support::TestConfig());
  auto& platform = engine.Module<eng::Platform>();
  // At least one core is reported, so code that divides work among the cores has no zero to deal
  // with.
  EXPECT_GE(platform.processorCount(), 1);
  platform.SetTargetFrameRate(0);
  // A rate of 0 is raised to the minimum rather than refused, so a time per frame can still be
  // worked out from it.
  EXPECT_EQ(platform.targetFrameRate(), eng::Platform::kMinFrameRate);
  platform.SetTargetFrameRate(30);
  EXPECT_EQ(platform.targetFrameRate(), 30);
  platform.SetDataFolder("/tmp/streamer");
  // A closing slash is added, so a file name can be appended directly.
  EXPECT_EQ(platform.dataFolder(), "/tmp/streamer/");
  platform.SetScreenSize({0, -5});
  // Each side is raised to at least 1 by itself, so 0 and -5 both become 1 and a ratio of width to
  // height can be taken.
  EXPECT_EQ(platform.screenSize(), glm::ivec2(1, 1));
}

} // namespace

namespace {

// The shipped demo room loads headless, with no window and no GL.
TEST(DemoContentTest, DemoSceneLoadsHeadlessWithoutErrors) {
  // Set up before the engine, so errors logged while it starts and while the scene loads are
  // counted too.
  eng::LogCapture log;
  // The macro is a string literal supplied by the build, joined to "/content" at compile time.
  eng::Engine engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content"));
  // Returns false when the list does not load; the test then stops before it asks for a scene.
  ASSERT_TRUE(engine.scenes().LoadBuildList());
  engine.scenes().LoadScene("scenes/Demo.json");
  engine.RunFrames(2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  auto& world = engine.Module<eng::RenderWorld>();
  // A lower bound, so the room can gain furniture without breaking the test.
  EXPECT_GE(world.meshes.size(), 20u);
  EXPECT_EQ(world.figures.size(), 1u);
  // Asserted, as the next line follows the pointer.
  ASSERT_NE(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Camera::main()->overlayStack.size(), 1u);
  // A renderer without a material is reported by its object's name, and the loop goes on to list
  // the others.
  for (const auto* m : world.meshes) EXPECT_NE(m->activeMaterial(), nullptr) << m->object().name;
}

} // namespace
