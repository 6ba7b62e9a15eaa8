/*
 * Moves the object between two authored spots as the game state changes. OnStart subscribes to the
 * state, Follow picks the spot, and MoveTo sets the place, the turn and the figure's animator
 * state together.
 */
#include "game/room/StreamerSpots.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/model/CharacterFigure.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"

namespace game {

void FigureSpot::Reflect(eng::Fields<FigureSpot>& f) {
  f("position", &FigureSpot::position)("heading", &FigureSpot::heading)("state", &FigureSpot::state);
}

ENG_REFLECT(StreamerSpots, eng::Component) {
  f("homeSpot", &StreamerSpots::homeSpot)("liveSpot", &StreamerSpots::liveSpot);
}

void StreamerSpots::OnStart() {
  auto* game = Pelno::GetService<GameService>();
  if (!game) return;
  Listen(game->OnGameStateChanged, [this](GameState state) { Follow(state); });
  // The listener hears only later changes, so the state already in force is applied here.
  Follow(game->CurrentGameState());
}

void StreamerSpots::Follow(GameState state) {
  // Paused keeps the figure where it is; a story's end sends it back home.
  if (state == GameState::Paused) return;
  MoveTo(state == GameState::Playing ? liveSpot : homeSpot);
}

void StreamerSpots::MoveTo(const FigureSpot& spot) {
  transform().localPosition = spot.position;
  // Only the heading is kept; any tilt the object had is reset to 0.
  transform().SetLocalEulerAngles({0, spot.heading, 0});
  if (auto* figure = object().GetComponent<eng::CharacterFigure>()) figure->state = spot.state;
}

} // namespace game
