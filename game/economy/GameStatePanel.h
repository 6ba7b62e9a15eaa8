#pragma once
// Shows the panel on its object in the listed game states and hides it in
// every other: the coin counter stays up at home, in the upgrade screens
// and while a won story's coins fly in. It follows the state from its
// first frame on, starting from the state the game is in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/core/GameState.h"

namespace game {

class GameStatePanel : public eng::Component {
public:
  ENG_TYPE(GameStatePanel)

  std::vector<GameState> states; ///< The states in which the panel shows.

  bool ShowsIn(GameState state) const;

protected:
  void OnStart() override;
  void OnDestroy() override;

private:
  void Follow(GameState state);
  eng::ScopedConnection connection_;
};

} // namespace game
