// The shirt rack in the window build: the streamer who walked into it wears
// the rack's blue tee in the picture, where without it the shirt keeps its
// own colour.
#include <gtest/gtest.h>

#include "GameShots.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/room/appearance/DressController.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/objects/ObjectService.h"

namespace {

using game_shots::Cameras;
using game_shots::HomeSave;
using game_shots::HomeShown;
using game_shots::Play;
using game_shots::Shot;
using gl_test::Rgba;

struct Fitting {
  Shot shot;
  std::string dress;   // the outfit put on, if any
  glm::ivec2 chest{0}; // the streamer's chest on screen (top-left origin)
};

// From the home screen the rack is put up and the streamer sent to it; with
// `sense` false the trigger of its dress controller is off, so the shirt stays.
Fitting Visit(bool sense) {
  constexpr int kSettleFrames = 70, kFrames = 70 + 420;
  Fitting seen;
  int homeFrames = 0;
  bool asked = false;
  seen.shot = Play(HomeSave(50), kFrames, [&] {
    auto* characters = game::Pelno::FindService<game::CharacterService>();
    game::BaseCharacterHandler* streamer = characters ? characters->GetPlayer() : nullptr;
    if (!streamer || !Cameras()) return;
    auto* dress = streamer->GetComponentInChildren<game::DressController>(true);
    if (!asked && HomeShown() && ++homeFrames > kSettleFrames) {
      asked = true;
      dress->object().GetComponent<eng::Collider>()->SetEnabled(sense);
      game::Pelno::FindService<game::ObjectService>()->AddObjectByKey("changeshirt");
      streamer->SetAnimationById("changeshirt", 1, 0); // the follower camera films the walk
    }
    seen.dress = dress->CurrentDress();
    const glm::vec3 chest = streamer->transform().position() + glm::vec3(0, 1.2f, 0);
    const glm::vec3 p = Cameras()->MainCamera()->WorldToScreenPoint(chest);
    const int height = static_cast<int>(Cameras()->MainCamera()->targetSize().y);
    seen.chest = {static_cast<int>(p.x), height - 1 - static_cast<int>(p.y)};
  });
  EXPECT_TRUE(asked);
  return seen;
}

// How many pixels around `at` are more blue than red.
int Bluish(const Shot& shot, glm::ivec2 at) {
  int n = 0;
  for (int y = at.y - 6; y <= at.y + 6; ++y)
    for (int x = at.x - 6; x <= at.x + 6; ++x) {
      if (x < 0 || y < 0 || x >= shot.picture.width || y >= shot.picture.height) continue;
      const Rgba p = shot.picture.At(x, y);
      n += p.b > p.r + 20;
    }
  return n;
}

TEST(OutfitScreensTest, TheStreamerWhoWalkedIntoTheRackWearsItsShirt) {
  const Fitting changed = Visit(true), kept = Visit(false);
  EXPECT_EQ(changed.dress, "changeshirt");
  EXPECT_EQ(kept.dress, "");
  EXPECT_GT(Bluish(changed.shot, changed.chest), 100) << "the blue tee";
  EXPECT_LT(Bluish(kept.shot, kept.chest), 20) << "the streamer's own orange shirt";
}

} // namespace
