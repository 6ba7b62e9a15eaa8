#pragma once
// A level that is a scene of mini-games: the scene's level handler plays
// the mini-games in `miniGameOrder` (an id may come more than once), each
// mini-game its steps in order. Listed in the level service's miniGamesSet
// and loaded by id (LoadMiniGameByID).
#include <string>
#include <vector>

#include "game/levels/BaseLevel.h"

namespace game {

class MiniGameLevel : public BaseLevel {
public:
  ENG_TYPE(MiniGameLevel)
  int miniGameType = 0;           ///< authored kind; the framework does not read it
  std::string miniGameScene;      ///< scene path ("scenes/minigames/CableFix.json")
  std::vector<int> miniGameOrder; ///< mini-game ids in play order

  int MiniGameType() const { return miniGameType; }
  const std::string& MiniGameScene() const { return miniGameScene; }
  const std::vector<int>& MiniGameOrder() const { return miniGameOrder; }
};

} // namespace game
