#pragma once
// The events of one story file, held inline and keyed by id:
//
//   "events": {
//     "intro": { "type": "DialogEvent", "texts": ["..."], "responses": [...] },
//     "cheer": { "type": "ResultActionEvent", "resultFunctions": [...] }
//   }
//
// Next actions name events of the same file by id. Reading the field builds
// every event and then links every next action to its event; an id that
// names no event is a load error, so a story that loads has no dangling links.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "game/story/ScripableObjectEvent.h"

namespace game {

class StoryEvents {
public:
  std::map<std::string, std::shared_ptr<ScripableObjectEvent>, std::less<>> byId;

  std::shared_ptr<const ScripableObjectEvent> Find(std::string_view id) const;
  // Links every next action to its event; reports each id that names none.
  void Link(eng::LoadContext& ctx);
};

} // namespace game

template <> struct eng::FieldCodec<game::StoryEvents> {
  static bool Read(const Json& v, game::StoryEvents& out, LoadContext& ctx);
  static void Write(const game::StoryEvents& v, Json& out);
  static void Remap(game::StoryEvents&, const CloneMap&) {}
};
