// The censor pop-up keeps its mark over the censored bone on screen.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/model/Platform.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/CensorPopup.h"
#include "game/story/CommandTable.h"

namespace {

class CensorPopupTest : public dialog_tests::DialogFixture {
protected:
  CensorPopupTest() {
    engine.Module<eng::Platform>().SetScreenSize({540, 960});
    engine.Module<eng::Input>().SetScreenSize({540, 960});
    popups->popupTemplates.emplace_back("ui/dialogs/CensorPopup.json",
                                        engine.assets().LoadTemplate("ui/dialogs/CensorPopup.json"));
    auto* cameraObject = scene->CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().localPosition = {0, 1, -4};
    camera = cameraObject->AddComponent<eng::Camera>();
    bone = scene->CreateObject("Chest");
    bone->transform().localPosition = {0.5f, 1.2f, 0};
  }

  game::CensorPopup* ShowOver(eng::SceneObject* target) {
    auto* popup = popups->Show<game::CensorPopup>();
    popup->target = target;
    engine.RunFor(0.5);
    return popup;
  }
  // Where the mark should be: the bone's screen point in canvas pixels (1080 wide).
  glm::vec2 Expected(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)) * 2.0f; }

  eng::Camera* camera = nullptr;
  eng::SceneObject* bone = nullptr;
};

TEST_F(CensorPopupTest, TheMarkFollowsTheBoneAndStaysWhenItIsGone) {
  game::CensorPopup* popup = ShowOver(bone);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsVisible());
  const glm::vec2 at = popup->censor->anchoredPosition();
  EXPECT_NEAR(glm::distance(at, Expected(bone->transform().position())), 0, 0.01f);
  EXPECT_GT(at.x, 540); // right of the middle, as the bone is
  // The character walks: the mark keeps up frame by frame.
  bone->transform().localPosition = {-1, 0.8f, 1};
  engine.RunFrames(1);
  EXPECT_NEAR(glm::distance(popup->censor->anchoredPosition(), Expected({-1, 0.8f, 1})), 0, 0.01f);
  // The bone goes: the mark stays where it was last put.
  const glm::vec2 last = popup->censor->anchoredPosition();
  eng::DestroyImmediate(bone);
  engine.RunFrames(2);
  EXPECT_EQ(popup->censor->anchoredPosition(), last);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(CensorPopupTest, StopCensorHidesTheMark) {
  game::CensorPopup* popup = ShowOver(bone);
  game::CommandContext ctx;
  game::CommandTable::Get().Find("StopCensor")->invoke(ctx, {});
  engine.RunFor(0.5);
  EXPECT_FALSE(popups->IsVisible<game::CensorPopup>());
  (void)popup;
}

} // namespace
