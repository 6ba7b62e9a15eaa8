// Tween shortcuts of the render model: camera field of view, material
// colour and texture offset on the renderer's own material copy.
#include "engine/camera/CameraTweens.h"
#include "engine/render/model/MaterialTweens.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

class RenderTweensTest : public EngineTest {
protected:
  eng::MeshRenderer* MakeRenderer() {
    auto* m = Make("Screen")->AddComponent<eng::MeshRenderer>();
    m->SetSharedMaterial(eng::AssetRef<eng::Material>(engine.assets().Load<eng::Material>("render/Red.json")));
    return m;
  }
};

TEST_F(RenderTweensTest, FieldOfViewZoomsAndDiesWithTheCamera) {
  auto* camera = Make("Camera")->AddComponent<eng::Camera>();
  eng::Tweens::FieldOfView(*camera, 30, 1).SetEase(eng::Ease::Linear);
  RunFrames(1); // a tween made during a frame starts with the next one
  RunFor(0.5);
  EXPECT_NEAR(camera->fieldOfView, 45, 1);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30);

  eng::Tweens::FieldOfView(*camera, 90, 1);
  eng::Destroy(&camera->object());
  RunFor(1); // the tween's setter never runs on the dead camera
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(RenderTweensTest, MaterialColourChangesOnlyThisRenderer) {
  auto* renderer = MakeRenderer();
  eng::Tweens::MaterialColor(*renderer, {0, 0, 1, 1}, 0.5f);
  RunFor(1);
  EXPECT_EQ(renderer->activeMaterial()->GetColor("_BaseColor"), eng::Color(0, 0, 1, 1));
  EXPECT_EQ(renderer->sharedMaterial->baseColor, eng::Color(1, 0, 0, 1));
}

TEST_F(RenderTweensTest, IncrementalOffsetLoopsScrollWithoutEnd) {
  auto* renderer = MakeRenderer();
  renderer->material().SetTextureOffset("_MainTex", {0, 0});
  eng::Tweens::MaterialOffset(*renderer, {0, 1}, 1).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Incremental);
  RunFrames(1);
  RunFor(2.5);
  EXPECT_NEAR(renderer->activeMaterial()->mainTextureOffset.y, 2.5f, 0.05f);
}

} // namespace
