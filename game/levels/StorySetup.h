#pragma once
// A list of stories in play order; one setup is active at a time, chosen by
// the publisher setting activeGameSetup.
//
// Loading a setup lists its story files and loads none of them: a story is
// loaded when the level service needs it (StoryLoad, LoadStory), so a setup
// of thousands of stories costs the boot only their names. One story that
// cannot be loaded does not take the others down with it: its load logs an
// error naming it and the setup's entry, and the level service plays the
// next story that loads.
//
// Which stories repeat is read from the files once, when the first pass is
// over, on the loader thread (RepeatFlagReads); the setup keeps the flags,
// so later game scenes read no file for them.
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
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
  // The same from the story file read ahead on the loader thread
  // (eng::Assets::ReadAhead of the entry's path). Both through
  // LoadSetupStory, as streamer-lint loads a setup's stories.
  std::shared_ptr<const StoryData> LoadStory(std::size_t index, std::vector<eng::ParsedFile> readAhead) const;
  // Whether LoadStory(index) reads no file: the entry holds its data, or its
  // file is loaded already (or it has none).
  bool StoryAtHand(std::size_t index) const;
  // Whether the story at `index` comes back after the first pass, read from
  // its file without keeping the story; false when it does not read.
  bool StoryCanRepeat(std::size_t index) const;

  // Which stories repeat, one flag a story, once known (KeepRepeatFlags).
  const std::vector<bool>* KnownRepeatFlags() const;
  void KeepRepeatFlags(std::vector<bool> flags) const;

  // The flags of every story, in two halves: what is known on the main
  // thread now (data given, files loaded), and the files still to read.
  // Read() reads those, on any thread, and gives every flag.
  struct RepeatFlagReads {
    std::vector<bool> flags;
    std::vector<std::pair<std::size_t, std::string>> files; ///< index of the story, its path
    std::vector<bool> Read(const eng::Assets& assets, const std::atomic<bool>* cancelled = nullptr) const;
  };
  RepeatFlagReads RepeatFlagsToRead() const;

  // Whether the story file's text says it can repeat: its "canRepeat" is
  // true. Reads only as far as that field; thread safe.
  static bool TextCanRepeat(std::string_view text);

private:
  // Derived from the story files, not authored; made on the main thread.
  mutable std::vector<bool> repeatFlags_;
  mutable std::vector<std::string> repeatFlagsFor_; // the story paths the flags were read for
  mutable bool repeatFlagsKnown_ = false;
};

} // namespace game

// The story list of a setup: the files it names, none of them loaded yet.
template <> struct eng::FieldCodec<std::vector<eng::AssetRef<game::StoryData>>> {
  static bool Read(const Json& v, std::vector<eng::AssetRef<game::StoryData>>& out, LoadContext& ctx);
  static void Write(const std::vector<eng::AssetRef<game::StoryData>>& v, Json& out);
  static void Remap(std::vector<eng::AssetRef<game::StoryData>>&, const CloneMap&) {}
};
