#pragma once
// A list of stories in play order; one setup is active at a time, chosen by
// the publisher setting activeGameSetup.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/story/StoryData.h"

namespace game {

class StorySetup : public eng::DataAsset {
public:
  ENG_TYPE(StorySetup)
  std::string id;
  std::vector<eng::AssetRef<StoryData>> stories; ///< story files, in play order

  const std::string& ID() const { return id; }
  const std::vector<eng::AssetRef<StoryData>>& Stories() const { return stories; }
  void SetID(std::string value) { id = std::move(value); }
  void SetStories(std::vector<eng::AssetRef<StoryData>> value) { stories = std::move(value); }
};

} // namespace game
