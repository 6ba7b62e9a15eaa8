// The hot sauce dare's sweaty shirt on the shipped game, headless: the shirt
// rack pops up by the window, the streamer walks to it, steps into it and
// comes out in the rack's shirt, then sits back down at the desk while the
// rack goes.
#include <algorithm>

#include <glm/geometric.hpp>

#include "ShippedGame.h"
#include "app/core/DeveloperOptions.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/Material.h"
#include "game/levels/LevelService.h"
#include "game/room/appearance/DressController.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/Point.h"
#include "game/room/objects/DressChanger.h"

namespace {

using game::GameState;
using game::Pelno;

// The tests drive the game by polling: RunUntil steps frames until a condition holds, and
// DeveloperOptions skips ahead to the story and event wanted. The helpers accept missing services
// and points, because they are asked from the first frame on.
class StreamerOutfitTest : public app_tests::ShippedGame {
protected:
  // The base constructor has already created the engine. On the way out `options` is destroyed
  // before the base destructor releases it.
  StreamerOutfitTest() { options = std::make_unique<app::DeveloperOptions>(*engine); }

  static game::LevelService* Levels() { return Pelno::FindService<game::LevelService>(); }
  // Requires the Ready state as well as the story id, so a story that is chosen but not yet ready
  // to start does not count.
  static bool AtHome(const char* story) {
    auto* game = Pelno::FindService<game::GameService>();
    return game && game->CurrentGameState() == GameState::Ready && Levels() && Levels()->CurrentStory() &&
        Levels()->CurrentStoryID() == story;
  }
  static bool Serves(const game::Point* point, const char* id) {
    return point && std::count(point->ReferenceIDs().begin(), point->ReferenceIDs().end(), id);
  }

  std::unique_ptr<app::DeveloperOptions> options;
};

TEST_F(StreamerOutfitTest, TheSweatyShirtIsSwappedAtTheRackAndTheStreamerSitsBackDown) {
  ASSERT_TRUE(RunUntil([] { return AtHome("first_stream"); }));
  // The index counts from zero, so 3 is the fourth story. The change takes time to show, hence the
  // wait for its id below.
  options->SetStoryIndex(3);
  ASSERT_TRUE(RunUntil([] { return AtHome("hot_sauce_dare"); }));
  GoLive();
  game::BaseCharacterHandler* streamer = Pelno::FindService<game::CharacterService>()->GetPlayer();
  ASSERT_NE(streamer, nullptr);
  auto* figure = streamer->GetComponentInChildren<eng::CharacterFigure>();
  auto* dress = streamer->GetComponentInChildren<game::DressController>(true);
  ASSERT_TRUE(figure && dress);
  const auto rackShirt = engine->assets().Load<eng::Material>("room/materials/Shirt.json");
  ASSERT_TRUE(rackShirt);
  // If the colours were equal from the start, the later comparison would pass without any change
  // of shirt.
  ASSERT_NE(figure->shirtColor, rackShirt->baseColor) << "the streamer starts in a shirt of its own";

  // The jump starts from a seated streamer, so being seated again later proves a walk to the rack
  // and back.
  ASSERT_TRUE(RunUntil([&] { return streamer->IsReadyForAnimation && streamer->AnimationController()->isSitting; }));
  ASSERT_EQ(options->JumpToEvent("still_burning"), "Jumped to event 'still_burning'");
  bool rackBeforeChange = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Latched before the dress is tested, because the rack leaves again later. A rack seen on
        // any polled frame up to the change is enough.
        rackBeforeChange |= eng::FindObjectOfType<game::DressChanger>() != nullptr;
        return !dress->CurrentDress().empty();
      },
      60 * 20))
      << "the streamer never stepped into the rack";
  EXPECT_TRUE(rackBeforeChange) << "the rack stood in the room before the shirt changed";
  EXPECT_EQ(dress->CurrentDress(), "changeshirt");
  // The target is still the rack's point on the frame the dress changes, so the swap happened
  // there and not on the way back.
  EXPECT_TRUE(Serves(streamer->AiController()->GetTargetPoint(), "changeshirt")) << "changed on the way to the rack";
  EXPECT_EQ(figure->shirtColor, rackShirt->baseColor) << "the shirt off the rack";
  EXPECT_FALSE(figure->longSleeves) << "a tee";

  // Back at the desk, seated and ready, in the new shirt; the rack has gone.
  ASSERT_TRUE(RunUntil(
      [&] {
        // All three conditions are needed: the last point reached is the desk's, the streamer is
        // free for the next animation, and it is sitting. Until then the rack may still be in the
        // room, so its absence is checked afterwards.
        return Serves(streamer->AiController()->GetPrePoint(), "sitdesk") && streamer->IsReadyForAnimation &&
            streamer->AnimationController()->isSitting;
      },
      60 * 30));
  EXPECT_EQ(eng::FindObjectOfType<game::DressChanger>(), nullptr);
  EXPECT_EQ(figure->shirtColor, rackShirt->baseColor);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

} // namespace
