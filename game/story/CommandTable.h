#pragma once
// The vocabulary of story commands: every command a result function can call,
// with its declared parameters (name, type, default text) and its body.
//
// The runner binds authored calls through this table only, so a new group of
// commands (room, camera, economy, mini-games) joins by registering itself
// from its own .cpp file, without touching the runner (under a name of the
// file's own: CI compiles a module's files together):
//
//   eng::Task WaitWhile(CommandContext ctx, float duration);
//   static const bool waitCommandsAdded = [] {
//     CommandTable::Get().Add(MakeCommand<float>("WaitWhile", {{{"duration"}}}, &WaitWhile));
//     return true;
//   }();
//
// Bodies take their arguments by value (they are coroutines) and return the
// task the runner waits for; a command that finishes at once returns a task
// that is already complete.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/story/CommandContext.h"
#include "game/story/FunctionParam.h"

namespace game {

class StoryData;

struct CommandParam {
  std::string name;
  ParamType type = ParamType::String;
  std::optional<std::string> defaultText; ///< shown in a fresh parameter list; none = empty
};

struct CommandDef {
  std::string name;
  std::vector<CommandParam> params;
  // Called with one converted value per declared parameter, in order.
  std::function<eng::Task(CommandContext, std::vector<ParamValue>)> invoke;
  // streamer-lint's look at bound arguments against the shipped content (a
  // picture id no computer shows): what is wrong, or "" when nothing is.
  // The command's owner sets it; most commands have none.
  std::function<std::string(const std::vector<ParamValue>&)> checkArgs;
  // The same look with the story the call is in (its character definitions).
  std::function<std::string(const std::vector<ParamValue>&, const StoryData&)> checkInStory;
};

class CommandTable {
public:
  static CommandTable& Get();

  // A second command with a taken name is refused with an error.
  bool Add(CommandDef command);
  const CommandDef* Find(std::string_view name) const;
  // Every command name, sorted.
  std::vector<std::string> Names() const;

private:
  std::vector<CommandDef> commands_;
};

template <class T> constexpr ParamType ParamTypeOf() {
  if constexpr (std::is_same_v<T, float>) return ParamType::Single;
  else if constexpr (std::is_same_v<T, double>) return ParamType::Double;
  else if constexpr (std::is_same_v<T, int>) return ParamType::Int32;
  else if constexpr (std::is_same_v<T, bool>) return ParamType::Boolean;
  else {
    static_assert(std::is_same_v<T, std::string>, "story commands take float, double, int, bool or text");
    return ParamType::String;
  }
}

struct ParamDecl {
  const char* name;
  std::optional<std::string> defaultText = std::nullopt;
};

// Builds a table entry from a typed body; the parameter types come from the
// body's signature, the names (and defaults) from `decls`.
template <class... A> CommandDef MakeCommand(std::string name, std::array<ParamDecl, sizeof...(A)> decls,
                                             eng::Task (*body)(CommandContext, A...)) {
  CommandDef def;
  def.name = std::move(name);
  constexpr ParamType types[] = {ParamTypeOf<A>()..., ParamType::String};
  for (std::size_t i = 0; i < sizeof...(A); ++i) def.params.push_back({decls[i].name, types[i], decls[i].defaultText});
  def.invoke = [body](CommandContext ctx, std::vector<ParamValue> args) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return body(std::move(ctx), std::get<A>(std::move(args[I]))...);
    }
    (std::index_sequence_for<A...>{});
  };
  return def;
}

} // namespace game
