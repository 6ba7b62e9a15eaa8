#pragma once
// One authored call of a story command: its name and its arguments as text.
//
// Bind() resolves the call against the command table the way the runner does:
// the command by exact name, then for each declared parameter the first
// authored parameter with the same name and type tag, converted to the
// declared type. The call binds only when the command exists, every declared
// parameter has a convertible argument and no argument is left over.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/story/CommandTable.h"
#include "game/story/FunctionParam.h"

namespace game {

struct BoundCall {
  const CommandDef* command = nullptr;
  std::vector<ParamValue> args;    ///< one per declared parameter that bound
  std::vector<std::string> errors; ///< empty when the call can run

  bool ok() const { return command && errors.empty(); }
};

struct ResultFunction {
  std::string functionToCall;            ///< command name, case-sensitive
  std::vector<FunctionParam> parameters; ///< the authored arguments

  BoundCall Bind() const;

  // Authoring operations (the story checker uses them).
  static std::vector<std::string> GetAllFunctions();
  // Replaces the parameters by the command's declared ones with their defaults.
  void UpdateAllParams();
  // Keeps the parameters that match a declared one by name and tag (the first
  // of duplicates), drops the rest and appends the declared ones still missing.
  // Does nothing for an unknown command, whose parameters cannot be known.
  void GetAllParameters();

  static void Reflect(eng::Fields<ResultFunction>& f) {
    f("functionToCall", &ResultFunction::functionToCall)("parameters", &ResultFunction::parameters);
  }
};

} // namespace game
