/*
 * Keeps the story commands in the order they were added and finds them by a linear search on the
 * name.
 */
#include "game/story/CommandTable.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Log.h"

namespace game {

CommandTable& CommandTable::Get() {
  // Built on the first call, so static initializers in other files can register whatever their
  // order.
  static CommandTable table;
  return table;
}

bool CommandTable::Add(CommandDef command) {
  if (Find(command.name)) {
    eng::Log::Error(fmt::format("Story command '{}' is declared twice; the first one is kept", command.name));
    return false;
  }
  // May reallocate, which invalidates pointers Find returned earlier.
  commands_.push_back(std::move(command));
  return true;
}

const CommandDef* CommandTable::Find(std::string_view name) const {
  for (const auto& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string> CommandTable::Names() const {
  std::vector<std::string> names;
  for (const auto& c : commands_) names.push_back(c.name);
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace game
