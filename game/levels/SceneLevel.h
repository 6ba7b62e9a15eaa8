#pragma once
// A level that is a scene of the build, loaded over the game scene.
#include <string>

#include "game/levels/BaseLevel.h"

namespace game {

class SceneLevel : public BaseLevel {
public:
  ENG_TYPE(SceneLevel)
  std::string scene; ///< scene path ("scenes/MiniGame.json")
};

} // namespace game
