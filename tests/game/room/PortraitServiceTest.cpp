// Live portraits with the shipped set-ups and models: one set-up per type
// at its own place, indices reused, a walking model, and a panel that films
// its character only between its appear and its disappear.
#include <gtest/gtest.h>

#include "PortraitSetUps.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/room/portraits/PortraitActor.h"
#include "game/room/portraits/PortraitService.h"
#include "game/room/portraits/RenderActorHandler.h"
#include "game/story/StoryFixture.h"
#include "game/ui/PanelService.h"
#include "game/ui/PortraitDependencyHandler.h"

namespace {

// Runs the service on the content folder instead of the test story, with Mom's details as the
// character to film. Tests look at the service's table of active renders to see what is being
// filmed.
class PortraitServiceTest : public story_tests::StoryFixture {
protected:
  PortraitServiceTest() : StoryFixture(STREAMER_SOURCE_DIR "/content") {
    portraits = portrait_tests::AddShippedPortraitService(*Make("PortraitService"));
    mom = engine.assets().Load<game::CharacterDetails>("senders/Mom.json");
  }
  // Null when nothing of this type is being rendered. X uses the result directly, so it may be
  // asked only for an active type.
  game::RenderActorHandler* SetUp(game::PortraitType type) {
    auto it = portraits->activeRenders.find(type);
    return it == portraits->activeRenders.end() ? nullptr : it->second.actorHandler.Get();
  }
  float X(game::PortraitType type) { return SetUp(type)->transform().localPosition.x; }

  game::PortraitService* portraits = nullptr;
  std::shared_ptr<const game::CharacterDetails> mom;
};

// A set-up stands at x = -index. Portrait takes 0 and SuccessEnd 1; stopping Portrait frees 0, and
// FailEnd then gets the lowest free index, not 2. The index list keeps the order of arrival, hence
// {1, 0} at the end.
TEST_F(PortraitServiceTest, EachTypeHasOneSetUpAtAFreeIndexOneUnitLeftOfTheLast) {
  using T = game::PortraitType;
  portraits->RenderCharacter(T::Portrait, *mom);
  portraits->RenderCharacter(T::SuccessEnd, *mom);
  ASSERT_TRUE(SetUp(T::Portrait) && SetUp(T::SuccessEnd));
  EXPECT_EQ(X(T::Portrait), 0);
  EXPECT_EQ(X(T::SuccessEnd), -1);
  // A Ref turns empty when its object is destroyed, so it can prove the destruction that a plain
  // pointer could not.
  eng::Ref<game::RenderActorHandler> first(SetUp(T::Portrait));
  portraits->RenderCharacter(T::Portrait, *mom); // ignored: one per type
  EXPECT_EQ(SetUp(T::Portrait), first.Get());
  portraits->StopRender(T::Portrait);
  RunFrames(1);
  EXPECT_EQ(SetUp(T::Portrait), nullptr);
  EXPECT_FALSE(first) << "its set-up is destroyed";
  portraits->RenderCharacter(T::FailEnd, *mom);
  EXPECT_EQ(X(T::FailEnd), 0) << "index 0 is free again";
  EXPECT_EQ(portraits->positionIndexList, (std::vector<int>{1, 0}));
}

// The layer is what keeps the picture apart from the room: the model and all below it must carry
// the set-up's layer, and the camera must see that layer but not layer 0. A single child left on
// another layer would be missing from the portrait.
TEST_F(PortraitServiceTest, TheModelIsOnTheSetUpsLayerFilmedByItsOwnCameraPlayingTheTrigger) {
  portraits->RenderCharacter(game::PortraitType::Portrait, *mom);
  RunFrames(3);
  game::RenderActorHandler* setUp = SetUp(game::PortraitType::Portrait);
  ASSERT_TRUE(setUp && setUp->Actor());
  const int layer = setUp->object().layer;
  EXPECT_NE(layer, 0);
  for (auto* figure : setUp->Actor()->object().GetComponentsInChildren<eng::Component>())
    EXPECT_EQ(figure->object().layer, layer) << figure->object().name;
  auto* camera = setUp->object().GetComponentInChildren<eng::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Sees(layer));
  EXPECT_FALSE(camera->Sees(0)) << "not the room";
  EXPECT_TRUE(camera->targetTexture);
  auto* animator = setUp->Actor()->object().GetComponentInChildren<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  RunFor(0.5);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Talk");
}

TEST_F(PortraitServiceTest, AWalkGoesOneAndAHalfUnitsInOneAndAHalfSecondsThenEnds) {
  // A reference into the service's own list, changed before RenderCharacter so that the new set-up
  // starts with the walk.
  game::PortraitDetail& detail = portraits->portraitDetails.front();
  detail.animation = "walk";
  portraits->RenderCharacter(game::PortraitType::Portrait, *mom);
  game::PortraitActor* actor = SetUp(game::PortraitType::Portrait)->Actor();
  ASSERT_NE(actor, nullptr);
  EXPECT_TRUE(actor->walking());
  RunFor(0.75);
  // One unit a second, so 0.75 s gives 0.75, within about two frames' movement.
  EXPECT_NEAR(actor->transform().localPosition.z, 0.75f, 0.03f);
  RunFor(0.8);
  EXPECT_FALSE(actor->walking());
  // 1.55 s have passed, a little more than the walk needs. The exact comparison shows that it
  // stops on its end position and does not overshoot by the last frame.
  EXPECT_EQ(actor->transform().localPosition, glm::vec3(0, 0, 1.5f));
  RunFor(0.5);
  auto* animator = actor->object().GetComponentInChildren<eng::Animator>();
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Cheer") << "walkend took it on";
}

// A panel nested in a pop-up: it films only from 0.2 s after its appear
// until its disappear, and never a character without a model.
TEST_F(PortraitServiceTest, APanelFilmsItsCharacterOnlyWhileItShows) {
  auto* canvas = Make("Canvas");
  // Components and character are in place before the canvas is activated, so the panel wakes with
  // its image, group and service around it.
  canvas->SetActive(false);
  canvas->AddComponent<eng::Canvas>();
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<game::PanelService>();
  auto* object = canvas->CreateChild("Portrait");
  object->AddComponent<eng::RectTransform>();
  object->AddComponent<eng::CanvasGroup>();
  auto* image = object->AddComponent<eng::Image>();
  image->renderTexture = "Portrait";
  auto* panel = object->AddComponent<game::PortraitDependencyHandler>();
  panel->SetCharacter(mom);
  canvas->SetActive(true);
  RunFrames(2);
  EXPECT_FALSE(image->enabled()) << "no picture before it films";

  panel->Appear();
  RunFor(0.15);
  EXPECT_TRUE(portraits->activeRenders.empty()) << "not at once";
  // 0.45 s after the appear in all, well past the delay.
  RunFor(0.3);
  EXPECT_TRUE(portraits->IsRendering(game::PortraitType::Portrait));
  EXPECT_TRUE(image->enabled());
  panel->Disappear();
  RunFor(0.5);
  EXPECT_TRUE(portraits->activeRenders.empty());
  EXPECT_FALSE(image->enabled());

  panel->SetCharacter(engine.assets().Load<game::CharacterDetails>("senders/Other.json"));
  panel->Appear();
  RunFor(0.5);
  EXPECT_TRUE(portraits->activeRenders.empty()) << "no model, no portrait";
  // Mom is put back and the panel goes through a full disappear and appear, so the last part
  // starts from a portrait that is really being filmed.
  panel->SetCharacter(mom);
  panel->Disappear();
  RunFor(0.5);
  panel->Appear();
  RunFor(0.5);
  ASSERT_TRUE(portraits->IsRendering(game::PortraitType::Portrait));
  // Destroyed without a Disappear: the panel has to stop its render as it goes, since the set-up
  // belongs to the service and not to the canvas.
  eng::Destroy(canvas);
  RunFrames(2);
  EXPECT_TRUE(portraits->activeRenders.empty()) << "a panel taken away stops its portrait";
}

} // namespace
