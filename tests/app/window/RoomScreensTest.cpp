// The room's cameras and the censor mark in the window build: a point
// camera shows the room from its point, a shake moves the picture from
// frame to frame, and the censor mark covers the censored bone on screen.
#include <gtest/gtest.h>

#include "GameShots.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "game/dialogs/CensorPopup.h"
#include "game/room/cameras/CameraService.h"
#include "game/story/CommandTable.h"
#include "game/ui/PopupService.h"

namespace {

using game_shots::Cameras;
using game_shots::HomeSave;
using game_shots::HomeShown;
using game_shots::Play;
using game_shots::Shot;
using gl_test::Rgba;

void RunCommand(const char* command, std::vector<game::ParamValue> args) {
  game::CommandContext ctx;
  ctx.storyId = "shot";
  ctx.eventId = "shot";
  ctx.command = command;
  game::CommandTable::Get().Find(command)->invoke(ctx, std::move(args));
}

// Screen pixels of a world point in the picture (top-left origin).
glm::ivec2 PixelOf(const glm::vec3& world, int height) {
  const glm::vec3 p = Cameras()->MainCamera()->WorldToScreenPoint(world);
  return {static_cast<int>(p.x), height - 1 - static_cast<int>(p.y)};
}

int Differing(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgba p = a.picture.At(x, y), q = b.picture.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++n;
    }
  return n;
}

TEST(RoomScreensTest, APointCameraShowsTheRoomFromItsPoint) {
  bool asked = false;
  glm::vec3 shownFrom{0}, pointAt{0};
  glm::ivec2 door{0};
  int height = 0;
  const Shot shot = Play(HomeSave(50), 240, [&] {
    if (!asked && HomeShown() && Cameras()) {
      RunCommand("SetPointCamera", {0.0f, std::string("cam_door"), 0.0f});
      asked = true;
    }
    if (!asked) return;
    shownFrom = Cameras()->MainCamera()->transform().position();
    if (auto* live = Cameras()->ActiveVirtualCamera()) pointAt = live->transform().position();
    height = static_cast<int>(Cameras()->MainCamera()->targetSize().y);
    door = PixelOf({-2.47f, 1.2f, 0.1f}, height);
  });
  ASSERT_TRUE(asked);
  EXPECT_LT(glm::distance(shownFrom, pointAt), 1e-4f) << "the blend has ended at the point";
  // The door's wooden leaf fills the middle of what the point frames.
  EXPECT_GT(shot.picture.Count(door.x - 20, door.y - 20, door.x + 20, door.y + 20,
                               [](Rgba c) { return c.r > c.b + 30 && c.r > 70 && c.g > 40; }),
            1200);
}

TEST(RoomScreensTest, AShakeMovesThePictureFromFrameToFrame) {
  auto shaken = [](int frames) {
    bool asked = false;
    return Play(HomeSave(50), frames, [&] {
      if (asked || !HomeShown() || !Cameras()) return;
      Cameras()->ShakeActiveCameraByID("bigshake", 10);
      asked = true;
    });
  };
  const Shot a = shaken(200), b = shaken(201);
  const Shot stillA = Play(HomeSave(50), 200), stillB = Play(HomeSave(50), 201);
  // The room between the top bar and the home screen's buttons.
  EXPECT_GT(Differing(a, b, 0, 300, 540, 560), 540 * 260 / 10);
  EXPECT_LT(Differing(stillA, stillB, 0, 300, 540, 560), 540 * 260 / 200);
}

TEST(RoomScreensTest, TheCensorMarkCoversTheBonesScreenPosition) {
  const glm::vec3 boneAt{0.7f, 1.2f, 2.9f};
  bool shown = false;
  glm::ivec2 bone{0};
  const Shot shot = Play(HomeSave(50), 200, [&] {
    if (!shown && HomeShown()) {
      auto* marker = eng::SceneObject::Create("Censored Bone");
      marker->transform().SetPosition(boneAt);
      if (auto* popup = game::Pelno::FindService<game::PopupService>()->Show<game::CensorPopup>()) {
        popup->target = marker;
        shown = true;
      }
    }
    if (shown) bone = PixelOf(boneAt, static_cast<int>(Cameras()->MainCamera()->targetSize().y));
  });
  ASSERT_TRUE(shown);
  // The mark (dark, with a pink stripe and white letters) is centred on the bone.
  auto mark = [](Rgba c) {
    return c.luminance() < 40 || (c.r > 220 && c.g < 90 && c.b > 80) || std::min({c.r, c.g, c.b}) > 235;
  };
  EXPECT_GT(shot.picture.Count(bone.x - 25, bone.y - 12, bone.x + 25, bone.y + 12, mark), 50 * 24 * 8 / 10);
}

} // namespace
