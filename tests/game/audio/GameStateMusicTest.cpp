// The music follows the player: menu music off stream, game-play music live,
// a pause changing nothing.
#include <gtest/gtest.h>

#include "AudioTest.h"
#include "game/audio/GameStateMusic.h"
#include "game/core/GameService.h"

namespace {

class GameStateMusicTest : public game_tests::AudioTest {
protected:
  // The GameStateMusic component is not handed the tracks, so their names are what tie them to it.
  // The run of 1.1 seconds outlasts the one-second fade, so the first test starts with the menu
  // track settled.
  GameStateMusicTest() {
    game = EngineTest::Make("Game")->AddComponent<game::GameService>();
    menu = Track("Menu");
    gamePlay = Track("GamePlay");
    EngineTest::Make("Music")->AddComponent<game::GameStateMusic>();
    RunFor(1.1);
  }
  std::vector<game::MusicComponent*> Active() const { return music->ActiveMusicList(); }
  // Waits out the cross-fade so that the track fading out has left the active list.
  void Enter(game::GameState state) {
    game->SetCurrentGameState(state);
    RunFor(1.1);
  }

  game::GameService* game = nullptr;
  game::MusicComponent* menu = nullptr;
  game::MusicComponent* gamePlay = nullptr;
};

TEST_F(GameStateMusicTest, MenuMusicOffStreamGamePlayMusicLive) {
  EXPECT_EQ(Active(), std::vector<game::MusicComponent*>{menu});
  Enter(game::GameState::Playing);
  EXPECT_EQ(Active(), std::vector<game::MusicComponent*>{gamePlay});
  // Pausing comes straight after Playing so that a switch back to the menu track would show.
  Enter(game::GameState::Paused);
  EXPECT_EQ(Active(), std::vector<game::MusicComponent*>{gamePlay});
  Enter(game::GameState::Won);
  EXPECT_EQ(Active(), std::vector<game::MusicComponent*>{menu});
}

} // namespace
