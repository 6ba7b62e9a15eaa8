#pragma once
// A list of stories in play order; one setup is active at a time, chosen by
// the publisher setting activeGameSetup.
//
// Loading a setup lists its story files and loads none of them: a story is
// loaded when the level service needs it (LoadStory), so a setup of
// thousands of stories costs the boot only their names. One story that
// cannot be loaded does not take the others down with it: its load logs an
// error naming it and the setup's entry, and the level service plays the
// next story that loads.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/story/StoryData.h"

namespace game {

class StorySetup : public eng::DataAsset {
public:
  ENG_TYPE(StorySetup)
  std::string id;
  std::vector<eng::AssetRef<StoryData>> stories; ///< story files, in play order; made in code, also their data

  const std::string& ID() const { return id; }
  const std::vector<eng::AssetRef<StoryData>>& Stories() const { return stories; }
  void SetID(std::string value) { id = std::move(value); }
  void SetStories(std::vector<eng::AssetRef<StoryData>> value) { stories = std::move(value); }

  // The story at `index`: the data given with the entry, else the file's
  // (loaded once by the assets); null, with the error logged, when it does
  // not load.
  std::shared_ptr<const StoryData> LoadStory(std::size_t index) const;
  // Whether the story at `index` comes back after the first pass, read from
  // its file without keeping the story; false when it does not read.
  bool StoryCanRepeat(std::size_t index) const;
};

} // namespace game

// The story list of a setup: the files it names, none of them loaded yet.
template <> struct eng::FieldCodec<std::vector<eng::AssetRef<game::StoryData>>> {
  static bool Read(const Json& v, std::vector<eng::AssetRef<game::StoryData>>& out, LoadContext& ctx);
  static void Write(const std::vector<eng::AssetRef<game::StoryData>>& v, Json& out);
  static void Remap(std::vector<eng::AssetRef<game::StoryData>>&, const CloneMap&) {}
};
