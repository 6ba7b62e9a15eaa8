#pragma once
// One authored argument of a story command: the parameter's name, its type
// tag and the value as text. Binding matches name and tag together, so a
// parameter whose declared type changed no longer binds until it is refreshed.
//
// Values are parsed culture-independently: "." is the decimal point (numbers
// must be finite: "nan" and "inf" do not convert), booleans
// are "True"/"False" in any letter case, integers are plain decimal.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Reflection.h"

namespace game {

enum class ParamType { Single, Double, Int32, Boolean, String };

// A converted argument, one alternative per ParamType in the same order.
using ParamValue = std::variant<float, double, int, bool, std::string>;

// "Single", "Double", "Int32", "Boolean", "String".
const char* TypeTag(ParamType type);
std::optional<ParamType> TypeFromTag(std::string_view tag);
// The text as a value of the type, or nothing when it does not convert.
std::optional<ParamValue> ConvertParam(ParamType type, std::string_view text);
// The invariant text of a value (the form defaults are authored in).
std::string ParamText(const ParamValue& value);

struct FunctionParam {
  std::string parameterName; ///< the declared parameter's name
  std::string description;   ///< the declared parameter's type tag
  std::string value;         ///< the argument as text

  // Authoring only; never read from or written to a story file.
  ParamType parameterType = ParamType::String;
  std::string methodToCall; ///< the command this parameter belongs to

  FunctionParam() = default;
  FunctionParam(std::string name, ParamType type, std::string command, std::string defaultText);

  // True when the command is missing or unknown, or the value does not
  // convert to the type its tag names (an unknown tag is faulty too).
  bool ShouldShowError() const;

  static void Reflect(eng::Fields<FunctionParam>& f) {
    f("parameterName", &FunctionParam::parameterName)("description", &FunctionParam::description)(
        "value", &FunctionParam::value);
  }
};

} // namespace game
