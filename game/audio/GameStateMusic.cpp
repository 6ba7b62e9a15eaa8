/*
 * Turns game states into music requests: OnStart subscribes Follow to state changes, then calls it
 * once for the current state, so the first track need not wait for a change. Without the game or
 * music service it does nothing.
 */
#include "game/audio/GameStateMusic.h"

#include "game/audio/MusicComponent.h"
#include "game/audio/MusicService.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"

namespace game {

ENG_REFLECT(GameStateMusic, eng::Component) {
  f("menuMusic", &GameStateMusic::menuMusic)("gamePlayMusic", &GameStateMusic::gamePlayMusic);
}

void GameStateMusic::OnStart() {
  auto* game = Pelno::GetService<GameService>();
  if (!game) return;
  Listen(game->OnGameStateChanged, [this](GameState state) { Follow(state); });
  Follow(game->CurrentGameState());
}

void GameStateMusic::Follow(GameState state) {
  if (state == GameState::Paused) return;
  auto* music = Pelno::GetService<MusicService>();
  if (!music) return;
  // Paused has already returned, so every state other than Playing gets the menu track.
  const std::string& wanted = state == GameState::Playing ? gamePlayMusic : menuMusic;
  // Asking again for the track already playing would only fade it again.
  for (const MusicComponent* active : music->ActiveMusicList())
    if (active->MusicName() == wanted) return;
  music->Play(wanted);
}

} // namespace game
