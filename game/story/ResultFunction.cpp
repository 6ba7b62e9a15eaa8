/*
 * Ties an authored function name and its text parameters to a command of the CommandTable. Bind
 * produces the converted arguments for a call, while UpdateAllParams and GetAllParameters rewrite
 * the parameter list to fit what the command declares.
 */
#include "game/story/ResultFunction.h"

#include <fmt/format.h>
#include <algorithm>

namespace game {
namespace {

bool Matches(const FunctionParam& p, const CommandParam& declared) {
  // The type is compared through the tag in `description`, not parameterType, so a parameter whose
  // declared type changed no longer matches.
  return p.parameterName == declared.name && p.description == TypeTag(declared.type);
}

FunctionParam Fresh(const CommandParam& declared, const std::string& command) {
  return FunctionParam(declared.name, declared.type, command, declared.defaultText.value_or(""));
}

} // namespace

BoundCall ResultFunction::Bind() const {
  BoundCall call;
  call.command = CommandTable::Get().Find(functionToCall);
  if (!call.command) {
    call.errors.push_back(functionToCall.empty() ? "no command named"
                                                 : fmt::format("unknown command '{}'", functionToCall));
    return call;
  }
  const auto& declared = call.command->params;
  // Walks the declared parameters, so the arguments come out in declared order whatever the
  // authored order. Errors are gathered rather than stopping at the first, and `args` is complete
  // only when there are none.
  for (const auto& d : declared) {
    auto it = std::find_if(parameters.begin(), parameters.end(), [&](const FunctionParam& p) { return Matches(p, d); });
    if (it == parameters.end()) {
      call.errors.push_back(fmt::format("parameter '{}' ({}) is missing", d.name, TypeTag(d.type)));
      continue;
    }
    if (auto value = ConvertParam(d.type, it->value)) call.args.push_back(std::move(*value));
    else call.errors.push_back(fmt::format("parameter '{}': '{}' is not a {}", d.name, it->value, TypeTag(d.type)));
  }
  // Catches surplus entries, such as duplicates or undeclared names, which the loop above never
  // looks at: three given for two declared is an error even if both were found.
  if (parameters.size() > declared.size())
    call.errors.push_back(
        fmt::format("{} parameters given, the command declares {}", parameters.size(), declared.size()));
  return call;
}

std::vector<std::string> ResultFunction::GetAllFunctions() { return CommandTable::Get().Names(); }

void ResultFunction::UpdateAllParams() {
  // Authored values are discarded for defaults, and an unknown command leaves the list empty;
  // GetAllParameters keeps matching values and leaves the list alone in that case.
  parameters.clear();
  if (const CommandDef* command = CommandTable::Get().Find(functionToCall))
    for (const auto& d : command->params) parameters.push_back(Fresh(d, functionToCall));
}

void ResultFunction::GetAllParameters() {
  const CommandDef* command = CommandTable::Get().Find(functionToCall);
  if (!command) return;
  const auto& declared = command->params;
  auto declaredFor = [&](const FunctionParam& p) {
    return std::find_if(declared.begin(), declared.end(), [&](const CommandParam& d) { return Matches(p, d); });
  };
  std::vector<FunctionParam> kept; // authored order, first of duplicates
  for (const auto& p : parameters) {
    auto d = declaredFor(p);
    if (d == declared.end()) continue;
    // Keeping the first duplicate preserves the value Bind would have used, since its search also
    // stops at the first match.
    if (std::any_of(kept.begin(), kept.end(), [&](const FunctionParam& k) { return Matches(k, *d); })) continue;
    kept.push_back(p);
    kept.back().parameterType = d->type;
    kept.back().methodToCall = functionToCall;
  }
  // Added parameters go to the end, so the list may differ from the declared order; Bind looks
  // them up by name and type.
  for (const auto& d : declared)
    if (std::none_of(kept.begin(), kept.end(), [&](const FunctionParam& k) { return Matches(k, d); }))
      kept.push_back(Fresh(d, functionToCall));
  parameters = std::move(kept);
}

} // namespace game
