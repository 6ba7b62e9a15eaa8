/*
 * Subscribes to the game's state on start and shows or hides the panel beside it on each change.
 */
#include "game/economy/GameStatePanel.h"

#include <algorithm>

#include "engine/core/StdCompat.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/ui/IPanel.h"

namespace game {

ENG_REFLECT(GameStatePanel, eng::Component) { f("states", &GameStatePanel::states); }

bool GameStatePanel::ShowsIn(GameState state) const { return std::ranges::find(states, state) != states.end(); }

void GameStatePanel::OnStart() {
  auto* game = Pelno::FindService<GameService>();
  if (!game) return;
  // The event reports only changes, so the current state is applied by hand right after.
  connection_ = game->OnGameStateChanged.Subscribe([this](GameState state) { Follow(state); });
  Follow(game->CurrentGameState());
}

void GameStatePanel::OnDestroy() { connection_.Disconnect(); }

void GameStatePanel::Follow(GameState state) {
  for (auto& component : object().components()) {
    auto* panel = dynamic_cast<IPanel*>(component.get());
    if (!panel) continue;
    // A panel on its way out may still count as visible, so it is told to appear again.
    if (!ShowsIn(state)) panel->Disappear();
    else if (!panel->IsVisible() || panel->IsDisappearing()) panel->Appear();
    // Only the object's first panel is followed.
    return;
  }
}

} // namespace game
