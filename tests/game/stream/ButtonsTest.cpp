// The fade button, the particle controller and the room handler's start.
#include "StreamFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/levels/RoomHandler.h"
#include "game/stream/EmojiParticleController.h"
#include "game/stream/FadeButtonHandler.h"

namespace stream_tests {
namespace {

// The fixture puts a button, its canvas group and the fade handler on one object under the canvas,
// and the first test steps time forward to watch the alpha. The other two tests build their own
// objects, which stay inactive until their components are in place, and step by frames instead.
class FadeButtonTest : public StreamFixture {
protected:
  FadeButtonTest() {
    eng::SceneObject* o = canvasObject->CreateChild("Fade");
    o->AddComponent<eng::RectTransform>();
    group = o->AddComponent<eng::CanvasGroup>();
    button = o->AddComponent<eng::Button>();
    fade = o->AddComponent<game::FadeButtonHandler>();
  }
  eng::CanvasGroup* group = nullptr;
  eng::Button* button = nullptr;
  game::FadeButtonHandler* fade = nullptr;
};

TEST_F(FadeButtonTest, HideThenShowReplacesTheRunningFade) {
  fade->Hide();
  EXPECT_FALSE(button->interactable);
  RunFor(0.1);
  // Show comes 0.1 seconds into the hide; if that fade kept running, it would still pull the alpha
  // towards 0. The button's interactable flag follows each call at once, without waiting for the
  // fade.
  fade->Show();
  EXPECT_TRUE(button->interactable);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  fade->Hide();
  RunFor(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(FadeButtonTest, TheParticlesStopOnceAStoryRunPlays) {
  eng::SceneObject* o = Make("Sparkles");
  o->SetActive(false);
  auto* particles = o->AddComponent<eng::ParticleSystem>();
  o->AddComponent<game::EmojiParticleController>();
  o->SetActive(true);
  particles->Play();
  RunFrames(5);
  // Checked first so that the stop below can be put down to StartGame.
  EXPECT_TRUE(particles->isEmitting());
  Game()->StartGame();
  RunFrames(2);
  EXPECT_FALSE(particles->isEmitting());
}

TEST_F(FadeButtonTest, TheRoomOpensItsSceneBesideItOnlyOnce) {
  eng::SceneObject* room = Make("Room");
  room->SetActive(false);
  // The scene name is set while the room is inactive, so it is there before the handler becomes
  // active.
  room->AddComponent<game::RoomHandler>()->sceneReference = "TestScene"; // already open
  room->SetActive(true);
  RunFrames(2);
  EXPECT_FALSE(log.Contains("is already loading"));
}

} // namespace
} // namespace stream_tests
