#pragma once
// A list of levels; the level service looks levels up in it by id.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/levels/BaseLevel.h"

namespace game {

class LevelSet : public eng::DataAsset {
public:
  ENG_TYPE(LevelSet)
  std::string id;
  std::vector<eng::AssetRef<BaseLevel>> levels; ///< level files

  const std::string& ID() const { return id; }
  const std::vector<eng::AssetRef<BaseLevel>>& Levels() const { return levels; }
};

} // namespace game
