#include "game/levels/StorySetup.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

ENG_REFLECT(StorySetup, eng::DataAsset) { f("id", &StorySetup::id)("stories", &StorySetup::stories); }

std::shared_ptr<const StoryData> StorySetup::LoadStory(std::size_t index) const {
  if (index >= stories.size()) return nullptr;
  const eng::AssetRef<StoryData>& entry = stories[index];
  if (entry || entry.path().empty()) return entry.shared(); // an empty entry was reported with the setup
  // The story's own errors are logged by its load; they are not the setup's.
  if (auto story = eng::Engine::Current().assets().Load<StoryData>(entry.path())) return story;
  eng::Log::Error(fmt::format("{}: error: stories[{}]: the story \"{}\" cannot be loaded and is left out of the setup",
                              assetPath(), index, entry.path()));
  return nullptr;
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
  std::string error;
  const auto text = assets.ReadText(entry.path(), &error);
  const auto doc = text ? eng::Assets::ParseJson(*text, error) : std::nullopt;
  if (!doc || !doc->is_object()) return false;
  const auto it = doc->find("canRepeat");
  return it != doc->end() && it->is_boolean() && it->get<bool>();
}

} // namespace game

namespace eng {

bool FieldCodec<std::vector<AssetRef<game::StoryData>>>::Read(const Json& v,
                                                              std::vector<AssetRef<game::StoryData>>& out,
                                                              LoadContext& ctx) {
  if (!v.is_array()) return detail::ReportType(ctx, "a list of story files", v), false;
  out.clear();
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].is_string()) {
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
  for (const auto& story : v) out.push_back(story.path());
}

} // namespace eng
