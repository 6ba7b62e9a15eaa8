// The streamer figure stands at home off stream, sits at the desk while
// live, and stays put through a pause.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/model/CharacterFigure.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/core/SaveService.h"
#include "game/room/StreamerSpots.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace {

class StreamerSpotsTest : public testing_support::EngineTest {
protected:
  StreamerSpotsTest() {
    folder = testing_support::FreshTestFolder("streamer_spots_");
    // Must come before the save service is added below, so that service works in the test's own
    // folder from its start.
    game::SaveService::SetDataFolder(folder.string());
    game::Pelno::SetSettings(std::make_shared<game::PelnoSettings>());
    Make("Pelno")->AddComponent<game::Pelno>();
    Make("Save")->AddComponent<game::SaveService>();
    game = Make("Game")->AddComponent<game::GameService>();
    streamer = Make("Streamer");
    figure = streamer->AddComponent<eng::CharacterFigure>();
    auto* spots = streamer->AddComponent<game::StreamerSpots>();
    // A spot is a position, a turn about y in degrees and a figure state; the test reads back x
    // 0.5, y angle -18 and "Sit" for the live one.
    spots->homeSpot = {{-1, 0, 3}, 160, "Wave"};
    spots->liveSpot = {{0.5f, 0, 2.8f}, -18, "Sit"};
    // Lets the components start, so the figure is already at home when the test body begins.
    RunFrames(1);
  }
  ~StreamerSpotsTest() override {
    // The folder is a static setting that outlives the fixture, so it is reset before the
    // directory is deleted.
    game::SaveService::SetDataFolder("");
    std::filesystem::remove_all(folder);
  }
  void Enter(game::GameState state) {
    game->SetCurrentGameState(state);
    RunFrames(1);
  }
  float X() const { return streamer->transform().localPosition.x; }

  std::filesystem::path folder;
  game::GameService* game = nullptr;
  eng::SceneObject* streamer = nullptr;
  eng::CharacterFigure* figure = nullptr;
};

TEST_F(StreamerSpotsTest, HomeOffStreamTheDeskWhileLive) {
  EXPECT_FLOAT_EQ(X(), -1);
  EXPECT_EQ(figure->state, "Wave");
  Enter(game::GameState::Playing);
  EXPECT_FLOAT_EQ(X(), 0.5f);
  // The angle is expected signed, as -18 and not 342, with a small tolerance for rounding.
  EXPECT_NEAR(streamer->transform().localEulerAngles().y, -18, 0.01);
  EXPECT_EQ(figure->state, "Sit");
  Enter(game::GameState::Paused);
  EXPECT_EQ(figure->state, "Sit");
  // A failed stream counts as off stream, so the figure goes back home.
  Enter(game::GameState::Failed);
  EXPECT_FLOAT_EQ(X(), -1);
  EXPECT_EQ(figure->state, "Wave");
}

} // namespace
