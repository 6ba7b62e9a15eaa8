/*
 * Loads a setup's stories singly and finds out which of them repeat. A flag comes from the story's
 * data when that is at hand, otherwise from a scan of the file text that builds no story.
 * RepeatFlagsToRead splits this work on the main thread, RepeatFlagReads::Read does the file part,
 * and KeepRepeatFlags stores the result with the paths it belongs to, so that KnownRepeatFlags can
 * tell when it is out of date. The codec at the end turns a list of file names into entries
 * without data, and back.
 */
#include "game/levels/StorySetup.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

ENG_REFLECT(StorySetup, eng::DataAsset) { f("id", &StorySetup::id)("stories", &StorySetup::stories); }

namespace {

// Reads a story file's text as far as its top-level "canRepeat" and stops.
class CanRepeatReader final : public nlohmann::json_sax<eng::Json> {
public:
  bool canRepeat = false;

  // For the wanted key, a value that is not a boolean counts as false and ends the read; for other
  // keys Value lets the parse go on.
  bool null() override { return Value(false); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(number_integer_t) override { return Value(false); }
  bool number_unsigned(number_unsigned_t) override { return Value(false); }
  bool number_float(number_float_t, const string_t&) override { return Value(false); }
  bool string(string_t&) override { return Value(false); }
  bool binary(binary_t&) override { return Value(false); }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return depth_ > 0 && Open(); } // a file that is a list is no story
  bool end_array() override { return --depth_, true; }
  bool key(string_t& key) override {
    // Depth 1 is directly inside the top-level object. In {"events": [{"canRepeat": true}]} the
    // key is met at depth 3, so it is passed over and the result stays false.
    wanted_ = depth_ == 1 && key == "canRepeat";
    return true;
  }
  // Returning false ends the parse without an exception, so text that breaks before the field
  // leaves canRepeat false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  bool Value(bool value) {
    if (!wanted_) return true;
    canRepeat = value;
    return false; // found: read no further
  }
  bool Open() {
    // An object or a list as the value of the wanted key also counts as false, and is not entered.
    if (wanted_) return Value(false);
    return ++depth_ <= eng::Assets::kMaxJsonDepth;
  }
  int depth_ = 0;
  bool wanted_ = false;
};

} // namespace

std::shared_ptr<const StoryData> StorySetup::LoadStory(std::size_t index) const { return LoadStory(index, {}); }

std::shared_ptr<const StoryData> StorySetup::LoadStory(std::size_t index,
                                                       std::vector<eng::ParsedFile> readAhead) const {
  if (index >= stories.size()) return nullptr;
  const eng::AssetRef<StoryData>& entry = stories[index];
  if (entry || entry.path().empty()) return entry.shared(); // an empty entry was reported with the setup
  return LoadSetupStory(assetPath(), index, entry.path(), std::move(readAhead));
}

bool StorySetup::StoryAtHand(std::size_t index) const {
  // LoadStory gives null for such an index without reading, so there is no file to wait for.
  if (index >= stories.size()) return true;
  const eng::AssetRef<StoryData>& entry = stories[index];
  return entry || entry.path().empty() || eng::Engine::Current().assets().IsLoaded(entry.path());
}

bool StorySetup::StoryCanRepeat(std::size_t index) const {
  if (index >= stories.size()) return false;
  const eng::AssetRef<StoryData>& entry = stories[index];
  if (entry) return entry->CanRepeat();
  auto& assets = eng::Engine::Current().assets();
  if (entry.path().empty()) return false;
  if (assets.IsLoaded(entry.path())) {
    const auto story = assets.Load<StoryData>(entry.path());
    return story && story->CanRepeat();
  }
  const auto text = assets.ReadText(entry.path());
  return text && TextCanRepeat(*text);
}

bool StorySetup::TextCanRepeat(std::string_view text) {
  CanRepeatReader reader;
  eng::Json::sax_parse(text, &reader);
  return reader.canRepeat;
}

const std::vector<bool>* StorySetup::KnownRepeatFlags() const {
  // The sizes are compared first because the loop below indexes both lists with the same i.
  if (!repeatFlagsKnown_ || repeatFlagsFor_.size() != stories.size()) return nullptr;
  for (std::size_t i = 0; i < stories.size(); ++i)
    if (repeatFlagsFor_[i] != stories[i].path()) return nullptr; // the list changed (a reload): read again
  // This points at the setup's own list, whose contents the next KeepRepeatFlags replaces.
  return &repeatFlags_;
}

void StorySetup::KeepRepeatFlags(std::vector<bool> flags) const {
  // Flags go by position, so a list made for a different number of stories is dropped and the kept
  // one stays.
  if (flags.size() != stories.size()) return;
  repeatFlags_ = std::move(flags);
  repeatFlagsFor_.clear();
  for (const auto& entry : stories) repeatFlagsFor_.push_back(entry.path());
  repeatFlagsKnown_ = true;
}

StorySetup::RepeatFlagReads StorySetup::RepeatFlagsToRead() const {
  RepeatFlagReads reads;
  reads.flags.assign(stories.size(), false);
  for (std::size_t i = 0; i < stories.size(); ++i) {
    if (StoryAtHand(i)) reads.flags[i] = StoryCanRepeat(i); // no file to read
    else reads.files.emplace_back(i, stories[i].path());
  }
  return reads;
}

std::vector<bool> StorySetup::RepeatFlagReads::Read(const eng::Assets& assets,
                                                    const std::atomic<bool>* cancelled) const {
  // Starts from the flags already known; after a cancel, the files not reached keep the false they
  // were given in RepeatFlagsToRead.
  std::vector<bool> out = flags;
  for (const auto& [index, path] : files) {
    // The flag is only a signal to stop and guards no other data, so relaxed order is enough. It
    // is tested between files, not during a read.
    if (cancelled && cancelled->load(std::memory_order_relaxed)) break;
    const auto text = assets.ReadText(path);
    out[index] = text && TextCanRepeat(*text);
  }
  return out;
}

} // namespace game

namespace eng {

bool FieldCodec<std::vector<AssetRef<game::StoryData>>>::Read(const Json& v,
                                                              std::vector<AssetRef<game::StoryData>>& out,
                                                              LoadContext& ctx) {
  // The comma operator reports the type and then yields false. This happens before out is cleared,
  // so a value of the wrong type leaves the list as it was.
  if (!v.is_array()) return detail::ReportType(ctx, "a list of story files", v), false;
  out.clear();
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].is_string()) {
      // The entry gets its path but no data, which is what makes LoadStory read the file later.
      out.emplace_back(v[i].get<std::string>(), nullptr);
      continue;
    }
    // Kept as an empty entry, so every entry keeps the place it has in the file.
    Log::Error(fmt::format("{}: error: {}[{}]: the story {} cannot be loaded and is left out of the setup", ctx.file(),
                           ctx.Place(), i, detail::Excerpt(v[i])));
    out.emplace_back();
  }
  return true;
}

void FieldCodec<std::vector<AssetRef<game::StoryData>>>::Write(const std::vector<AssetRef<game::StoryData>>& v,
                                                               Json& out) {
  out = Json::array();
  // Only the path is written, so data given to an entry in code does not reach the file.
  for (const auto& story : v) out.push_back(story.path());
}

} // namespace eng
