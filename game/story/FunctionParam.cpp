/*
 * Converts story command arguments between their authored text and typed values. TypeFromTag turns
 * a stored tag into a type, ConvertParam reads the text as that type, and ParamText goes back from
 * value to text. ShouldShowError chains the first two once it has found the command in the
 * CommandTable. Text that does not convert gives an empty optional.
 */
#include "game/story/FunctionParam.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Format.h"
#include "game/story/CommandTable.h"

namespace game {
namespace {

// Indexed by the numeric value of ParamType, so the order must match the enum; a new type also
// needs the loop bound in TypeFromTag raised.
constexpr const char* kTags[] = {"Single", "Double", "Int32", "Boolean", "String"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, and a plain char may be
           // negative for non-ASCII bytes, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

} // namespace

const char* TypeTag(ParamType type) { return kTags[static_cast<int>(type)]; }

std::optional<ParamType> TypeFromTag(std::string_view tag) {
  for (int i = 0; i < 5; ++i)
    if (tag == kTags[i]) return static_cast<ParamType>(i);
  return std::nullopt;
}

std::optional<ParamValue> ConvertParam(ParamType type, std::string_view text) {
  switch (type) {
    case ParamType::Single:
      if (auto v = eng::fmtnum::ParseFloat(text); v && std::isfinite(*v)) return ParamValue(*v);
      return std::nullopt;
    case ParamType::Double:
      if (auto v = eng::fmtnum::ParseDouble(text); v && std::isfinite(*v)) return ParamValue(*v);
      return std::nullopt;
    case ParamType::Int32:
      if (auto v = eng::fmtnum::ParseInt(text)) return ParamValue(*v);
      return std::nullopt;
    case ParamType::Boolean:
      if (EqualsIgnoreCase(text, "true")) return ParamValue(true);
      if (EqualsIgnoreCase(text, "false")) return ParamValue(false);
      return std::nullopt;
    case ParamType::String:
      return ParamValue(std::string(text));
  }
  return std::nullopt;
}

std::string ParamText(const ParamValue& value) {
  // One overload per ParamValue alternative. A bool comes out as "True", which ConvertParam reads
  // back because it ignores letter case there.
  struct {
    std::string operator()(float v) const { return eng::fmtnum::Plain(v); }
    std::string operator()(double v) const { return eng::fmtnum::Plain(v); }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
  } visit;
  return std::visit(visit, value);
}

FunctionParam::FunctionParam(std::string name, ParamType type, std::string command, std::string defaultText)
    : parameterName(std::move(name)),
      description(TypeTag(type)),
      value(std::move(defaultText)),
      parameterType(type),
      methodToCall(std::move(command)) {}

bool FunctionParam::ShouldShowError() const {
  if (methodToCall.empty() || !CommandTable::Get().Find(methodToCall)) return true;
  // Goes by the tag in description, not by parameterType: that field is not reflected, so it would
  // still be String for a parameter read from a story file.
  auto type = TypeFromTag(description);
  return !type || !ConvertParam(*type, value);
}

} // namespace game
