// A tap on a character in the room asks for the halo where the finger was.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/model/Platform.h"
#include "game/room/cameras/CharacterTapHalo.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/GeneralCharacter.h"

namespace {

// Puts a camera four units in front of a character with a trigger capsule and records the position
// of every halo the service asks for. A test taps at a screen position and then reads the recorded
// list.
class CharacterTapTest : public testing_support::RoomFixture {
protected:
  CharacterTapTest() {
    // Both get the same size, so a pixel the camera computes means the same place to the input.
    engine.Module<eng::Platform>().SetScreenSize({540, 960});
    engine.Module<eng::Input>().SetScreenSize({540, 960});
    characters = Make("Characters")->AddComponent<game::CharacterService>();
    auto* main = Make("Main Camera");
    main->tag = "MainCamera";
    main->transform().localPosition = {0, 1, -4};
    camera = main->AddComponent<eng::Camera>();
    main->AddComponent<game::CharacterTapHalo>();
    auto* dad = Make("Dad");
    dad->transform().localPosition = {1, 0, 0};
    dad->AddComponent<game::GeneralCharacter>();
    auto* body = Make("Body", dad);
    // Half the capsule's height, so it stands on the floor and spans y from 0 to 1.8.
    body->transform().localPosition = {0, 0.9f, 0};
    auto* collider = body->AddComponent<eng::Collider>();
    collider->shape = eng::ColliderShape::Capsule;
    collider->radius = 0.3f;
    collider->height = 1.8f;
    collider->isTrigger = true;
    characters->OnHaloRequested.Subscribe([this](glm::vec2 at) { halos.push_back(at); });
    RunFrames(2);
  }

  // Press and release fall in different frames, so the input sees both phases; two more frames let
  // the request arrive.
  void Tap(glm::vec2 at) {
    auto& input = engine.Module<eng::Input>();
    input.FeedFinger(0, eng::FingerPhase::Down, at);
    RunFrames(1);
    input.FeedFinger(0, eng::FingerPhase::Up, at);
    RunFrames(2);
  }

  game::CharacterService* characters = nullptr;
  eng::Camera* camera = nullptr;
  std::vector<glm::vec2> halos;
};

TEST_F(CharacterTapTest, ATapOnACharacterPlaysTheHaloThereAndATapBesideItDoesNot) {
  const glm::vec2 onDad = glm::vec2(camera->WorldToScreenPoint({1, 1.2f, 0}));
  Tap(onDad);
  ASSERT_EQ(halos.size(), 1u);
  EXPECT_EQ(halos[0], onDad);
  // Same height and depth, but 2.2 units from the capsule's nearest side at x = 0.7.
  Tap(glm::vec2(camera->WorldToScreenPoint({-1.5f, 1.2f, 0})));
  EXPECT_EQ(halos.size(), 1u);
}

} // namespace
