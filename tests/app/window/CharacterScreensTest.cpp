// The streamer in the window build: a walk shows the figure at two places
// along its path, and a gesture poses it unlike its idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "GameShots.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneObject.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/CharacterService.h"

namespace {

using game_shots::Cameras;
using game_shots::HomeSave;
using game_shots::HomeShown;
using game_shots::Play;
using game_shots::Shot;
using gl_test::Rgba;

game::BaseCharacterHandler* Streamer() {
  auto* characters = game::Pelno::FindService<game::CharacterService>();
  return characters ? characters->GetPlayer() : nullptr;
}

// What a run saw of the streamer on its last frame.
struct Seen {
  Shot shot;
  glm::vec3 at{0};     // the streamer's place in the room
  glm::ivec2 pixel{0}; // the middle of its figure on screen (top-left origin)
};

// Frames the home screen takes to come in from behind the loading screen.
constexpr int kSettleFrames = 70;

// Plays `frames` frames of the home screen; once it has come in, the
// streamer is asked for `animation` (none: it idles). With `hidden` the figure is taken
// out for the last two frames, so the shot shows the room behind it. The
// camera stays on the home screen's view throughout.
Seen Watch(int frames, const char* animation, bool hidden = false) {
  Seen seen;
  int frame = 0, homeFrames = 0;
  bool asked = false;
  seen.shot = Play(HomeSave(50), frames, [&] {
    ++frame;
    game::BaseCharacterHandler* streamer = Streamer();
    if (!streamer || !Cameras()) return;
    if (!asked && HomeShown() && ++homeFrames > kSettleFrames) {
      asked = true;
      eng::VirtualCamera* view = Cameras()->MainCamera()->GetComponent<eng::CameraBrain>()->activeVirtualCamera();
      if (animation) streamer->SetAnimationById(animation, 1, 0);
      Cameras()->SetVirtualCamera(view, false); // a long walk would cut to the follower
    }
    if (hidden && frame >= frames - 1) streamer->AnimationController()->characterAnimator()->object().SetActive(false);
    seen.at = streamer->transform().position();
    const glm::vec3 middle = Cameras()->MainCamera()->WorldToScreenPoint(seen.at + glm::vec3(0, 0.85f, 0));
    const int height = static_cast<int>(Cameras()->MainCamera()->targetSize().y);
    seen.pixel = {static_cast<int>(middle.x), height - 1 - static_cast<int>(middle.y)};
  });
  EXPECT_TRUE(asked);
  return seen;
}

bool Differs(Rgba p, Rgba q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40; }

// The pixels where two shots differ inside a box, and their centre.
struct Difference {
  int count = 0;
  glm::vec2 centre{0};
};
Difference Compare(const Shot& a, const Shot& b, glm::ivec2 from, glm::ivec2 to) {
  Difference d;
  for (int y = std::max(from.y, 0); y < std::min(to.y, a.picture.height); ++y)
    for (int x = std::max(from.x, 0); x < std::min(to.x, a.picture.width); ++x)
      if (Differs(a.picture.At(x, y), b.picture.At(x, y))) {
        ++d.count;
        d.centre += glm::vec2(x, y);
      }
  if (d.count) d.centre /= static_cast<float>(d.count);
  return d;
}

TEST(CharacterScreensTest, AWalkShowsTheStreamerAtTwoPlacesAlongItsPath) {
  // From its spawn point by the wall to the dance floor in the middle of the room.
  constexpr int kEarly = 155, kLate = 195;
  const Seen early = Watch(kEarly, "dance"), earlyRoom = Watch(kEarly, "dance", true);
  const Seen late = Watch(kLate, "dance"), lateRoom = Watch(kLate, "dance", true);
  EXPECT_GT(glm::distance(early.at, late.at), 0.4f) << "the streamer walked on between the two frames";
  // Where the figure is in each shot: what hiding it uncovers.
  const glm::ivec2 all{10000, 10000};
  const Difference a = Compare(early.shot, earlyRoom.shot, {0, 0}, all);
  const Difference b = Compare(late.shot, lateRoom.shot, {0, 0}, all);
  ASSERT_GT(a.count, 800);
  ASSERT_GT(b.count, 800);
  EXPECT_LT(glm::distance(a.centre, glm::vec2(early.pixel)), 40.0f);
  EXPECT_LT(glm::distance(b.centre, glm::vec2(late.pixel)), 40.0f);
  EXPECT_GT(glm::distance(a.centre, b.centre), 60.0f) << "the figure moved across the picture";
}

TEST(CharacterScreensTest, AGesturePosesTheFigureUnlikeItsIdle) {
  constexpr int kFrames = 180; // well into the wave
  const Seen idle = Watch(kFrames, nullptr), wave = Watch(kFrames, "wave");
  EXPECT_LT(glm::distance(idle.at, wave.at), 0.01f) << "no point serves the wave: it plays where the streamer stands";
  const glm::ivec2 around{idle.pixel.x - 120, idle.pixel.y - 200}, to{idle.pixel.x + 120, idle.pixel.y + 250};
  EXPECT_GT(Compare(idle.shot, wave.shot, around, to).count, 600);
  // Away from the figure the two pictures are alike.
  EXPECT_LT(Compare(idle.shot, wave.shot, {idle.pixel.x + 160, 300}, {540, 560}).count, 200);
}

} // namespace
