#include "game/levels/StorySetup.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

ENG_REFLECT(StorySetup, eng::DataAsset) { f("id", &StorySetup::id)("stories", &StorySetup::stories); }

} // namespace game

namespace eng {

bool FieldCodec<std::vector<AssetRef<game::StoryData>>>::Read(const Json& v,
                                                              std::vector<AssetRef<game::StoryData>>& out,
                                                              LoadContext& ctx) {
  if (!v.is_array()) return detail::ReportType(ctx, "a list of story files", v), false;
  out.clear();
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The story's own errors are logged by its load; they are not this file's.
    if (v[i].is_string())
      if (auto story = Engine::Current().assets().Load<game::StoryData>(v[i].get<std::string>())) {
        out.emplace_back(v[i].get<std::string>(), std::move(story));
        continue;
      }
    Log::Error(fmt::format("{}: error: {}[{}]: the story {} cannot be loaded and is left out of the setup", ctx.file(),
                           ctx.Place(), i, detail::Excerpt(v[i])));
  }
  return true;
}

void FieldCodec<std::vector<AssetRef<game::StoryData>>>::Write(const std::vector<AssetRef<game::StoryData>>& v,
                                                               Json& out) {
  out = Json::array();
  for (const auto& story : v) out.push_back(story.path());
}

} // namespace eng
