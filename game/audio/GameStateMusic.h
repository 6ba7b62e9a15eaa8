#pragma once
// Chooses the music by where the player is: the menu track on the home
// screen and after a story, the game-play track while live. A pause keeps
// whatever plays. The tracks themselves (clips, loops, the cross-fade) are
// the music service's.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/core/GameState.h"

namespace game {

class GameStateMusic : public eng::Component {
public:
  ENG_TYPE(GameStateMusic)
  std::string menuMusic = "Menu";         ///< music name played off stream
  std::string gamePlayMusic = "GamePlay"; ///< music name played while live

protected:
  void OnStart() override;

private:
  void Follow(GameState state);
};

} // namespace game
