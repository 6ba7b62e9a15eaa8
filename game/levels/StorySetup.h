#pragma once
// A list of stories in play order; one setup is active at a time, chosen by
// the publisher setting activeGameSetup.
//
// One story that cannot be loaded does not take the others down with it:
// it is left out of the list with an error naming it, and the setup loads
// with the stories that did.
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

// The story list of a setup, read entry by entry (see above).
template <> struct eng::FieldCodec<std::vector<eng::AssetRef<game::StoryData>>> {
  static bool Read(const Json& v, std::vector<eng::AssetRef<game::StoryData>>& out, LoadContext& ctx);
  static void Write(const std::vector<eng::AssetRef<game::StoryData>>& v, Json& out);
  static void Remap(std::vector<eng::AssetRef<game::StoryData>>&, const CloneMap&) {}
};
