// Which meshes stand still: the renderer keeps a picture of the settled
// ones, so a change that goes unnoticed here would leave a stale room on
// screen.
#include <functional>

#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/MotionTracker.h"
#include "engine/render/model/RenderWorld.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

class MotionTrackerTest : public EngineTest {
protected:
  MotionTrackerTest() {
    // The box gets a material of its own making, so the colour and texture changes below have
    // something to edit.
    box = Make("Box")->AddComponent<eng::MeshRenderer>();
    box->SetMaterial(std::make_shared<eng::Material>());
  }
  const std::vector<eng::MeshRenderer*>& Meshes() { return engine.Module<eng::RenderWorld>().meshes; }
  // Each Update stands for one frame. No engine frame runs, so the tests decide exactly how many
  // the tracker sees.
  void Track(int frames) {
    for (int i = 0; i < frames; ++i) tracker.Update(Meshes());
  }

  eng::MotionTracker tracker;
  eng::MeshRenderer* box = nullptr;
};

// The update that first sees a mesh only records it, and this many still ones must follow. That is
// why the tests below use kSettle + 1 to reach a settled mesh.
constexpr int kSettle = eng::MotionTracker::kSettleFrames;

TEST_F(MotionTrackerTest, AMeshSettlesAfterStandingStillLongEnough) {
  Track(kSettle);
  EXPECT_FALSE(tracker.Settled(box)) << "first seen, then still for one frame too few";
  // The generation changes when a mesh joins or leaves the settled set, so a renderer can compare
  // it to learn whether its kept picture is still good.
  const auto before = tracker.generation();
  Track(1);
  EXPECT_TRUE(tracker.Settled(box));
  EXPECT_NE(tracker.generation(), before);
  const auto settled = tracker.generation();
  Track(20);
  EXPECT_EQ(tracker.generation(), settled) << "standing still changes nothing";
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The edits are made straight on the renderer, and the tracker has to find them by
// itself in its next Update.
struct Change {
  const char* name;
  std::function<void(eng::MeshRenderer&)> apply;
};

// The fixture does not derive from TestWithParam, so the parameter support is mixed in beside it.
class MotionTrackerChangeTest : public MotionTrackerTest, public ::testing::WithParamInterface<Change> {};

TEST_P(MotionTrackerChangeTest, AnyVisibleChangeUnsettlesTheMesh) {
  Track(kSettle + 1);
  ASSERT_TRUE(tracker.Settled(box));
  const auto settled = tracker.generation();
  GetParam().apply(*box);
  Track(1);
  EXPECT_FALSE(tracker.Settled(box));
  EXPECT_NE(tracker.generation(), settled);
  // The update that noticed the change counts as the first sight, so kSettle more are enough.
  Track(kSettle);
  EXPECT_TRUE(tracker.Settled(box)) << "settles again once still";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MotionTrackerChangeTest,
    ::testing::Values(Change{"Moved", [](eng::MeshRenderer& m) { m.transform().localPosition.x += 0.01f; }},
                      Change{"Scaled", [](eng::MeshRenderer& m) { m.transform().localScale.z = 2; }},
                      Change{"Shape", [](eng::MeshRenderer& m) { m.mesh = eng::PrimitiveShape::Sphere; }},
                      Change{"Colour", [](eng::MeshRenderer& m) { m.material().baseColor.g = 0.5f; }},
                      Change{"TextureOffset", [](eng::MeshRenderer& m) { m.material().mainTextureOffset.y = 0.25f; }},
                      Change{"Texture", [](eng::MeshRenderer& m) { m.material().mainTexture = "render/Blue.png"; }},
                      Change{"Transparent", [](eng::MeshRenderer& m) { m.material().transparent = true; }},
                      Change{"Layer", [](eng::MeshRenderer& m) { m.object().layer = 5; }},
                      Change{"Shadows", [](eng::MeshRenderer& m) { m.castShadows = false; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(MotionTrackerTest, ASettledMeshThatGoesAwayChangesTheGeneration) {
  auto* other = Make("Other")->AddComponent<eng::MeshRenderer>();
  Track(kSettle + 1);
  ASSERT_TRUE(tracker.Settled(other));
  const auto settled = tracker.generation();
  // Disabling takes the mesh off the list given to the tracker, which therefore learns of it only
  // by its absence.
  other->SetEnabled(false);
  Track(1);
  EXPECT_FALSE(tracker.Settled(other));
  EXPECT_NE(tracker.generation(), settled);
  EXPECT_TRUE(tracker.Settled(box)) << "the others stay settled";
}

TEST_F(MotionTrackerTest, AMovingMeshNeverSettlesAndLeavesTheGenerationAlone) {
  Track(1);
  // Read after the first update, so that being seen for the first time is not mistaken for a
  // change.
  const auto start = tracker.generation();
  for (int i = 0; i < 3 * kSettle; ++i) {
    // Moved before each update, so the count of still frames starts over every time, even across
    // three times the settling span.
    box->transform().localPosition.y += 0.1f;
    Track(1);
    EXPECT_FALSE(tracker.Settled(box));
  }
  EXPECT_EQ(tracker.generation(), start) << "nothing joined or left the still picture";
}

} // namespace
