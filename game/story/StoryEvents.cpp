/*
 * Reads, links and writes the events object of a story file. Reading takes two passes, first
 * building every event and then linking, because a next action may name an event that stands later
 * in the file.
 */
#include "game/story/StoryEvents.h"

#include "engine/core/Engine.h"

namespace game {

std::shared_ptr<const ScripableObjectEvent> StoryEvents::Find(std::string_view id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

void StoryEvents::Link(eng::LoadContext& ctx) {
  for (auto& [id, event] : byId) {
    eng::LoadPlace place(ctx, id);
    event->VisitNextActions([&](NextActionDetail& next) {
      // The target is a weak reference, so events that name each other in a loop do not keep each
      // other alive; byId owns them.
      next.target = Find(next.scriptable);
      if (!next.target.lock()) ctx.Error("next action names no event '" + next.scriptable + "'");
    });
  }
}

} // namespace game

namespace eng {

bool FieldCodec<game::StoryEvents>::Read(const Json& v, game::StoryEvents& out, LoadContext& ctx) {
  if (!v.is_object()) return detail::ReportType(ctx, "an object of events by id", v), false;
  // Errors are counted rather than returned at once, so one load reports the problems of all
  // events. An event that fails to build also makes the next actions naming it fail in Link.
  const int before = ctx.errors();
  game::StoryEvents events;
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadPlace place(ctx, it.key());
    auto asset = Engine::Current().assets().FromJson(it.value(), ctx);
    auto event = std::dynamic_pointer_cast<game::ScripableObjectEvent>(asset);
    if (!event) {
      if (asset) ctx.Error(std::string("'") + asset->TypeName() + "' is not a story event");
      continue;
    }
    event->eventId = it.key();
    events.byId.emplace(it.key(), std::move(event));
  }
  events.Link(ctx);
  out = std::move(events);
  return ctx.errors() == before;
}

void FieldCodec<game::StoryEvents>::Write(const game::StoryEvents& v, Json& out) {
  out = Json::object();
  for (const auto& [id, event] : v.byId) {
    Json& e = out[id];
    e["type"] = event->TypeName();
    if (const TypeInfo* info = TypeRegistry::Get().Find(event->TypeName())) WriteFields(*info, *event, e);
  }
}

} // namespace eng
