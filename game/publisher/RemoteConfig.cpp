/*
 * Converts a JSON reply into settings in two passes: first each named field's value is checked and
 * turned into a stored assignment, then all the assignments run. A failure in the first pass
 * returns before the settings are touched. The field table drives both directions, and the C++
 * type of each member picks the conversion, except that JSON-flagged fields are parsed as JSON
 * text. Defaults walks the same table to write the values back out.
 */
#include "game/publisher/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <optional>

#include "engine/core/StdCompat.h"

namespace game {

namespace {

using Json = nlohmann::json;
using S = PelnoFrameworkSettings;
using Assign = std::function<void(S&)>;

// The whole text must be the number: "12" converts, while "12abc" leaves ptr short of the end and
// an empty text sets ec, so both are refused.
template <class T> bool FromText(const Json& v, T& out) {
  if (!v.is_string()) return false;
  const auto& text = v.get_ref<const std::string&>();
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ToValue(const Json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

// Reads into a wider type first so the range can be tested before narrowing: the text "3000000000"
// fits long long but is over 2147483647 and is refused. A JSON number with a fraction part, even
// 4.0, is neither an integer nor a text and is refused too.
bool ToValue(const Json& v, int& out) {
  long long wide = 0;
  if (v.is_number_integer()) wide = v.get<long long>();
  else if (v.is_number_unsigned() || !FromText(v, wide)) return false;
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(wide);
  return true;
}

bool ToValue(const Json& v, float& out) {
  double wide = 0;
  if (v.is_number()) wide = v.get<double>();
  else if (!FromText(v, wide)) return false;
  // A text such as "inf" parses as a double, hence the finite test; 1e39 is finite but beyond
  // float's range, so it needs the second one.
  if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(wide);
  return true;
}

bool ToValue(const Json& v, bool& out) {
  if (v.is_boolean()) out = v.get<bool>();
  else if (v == "true") out = true;
  else if (v == "false") out = false;
  else return false;
  return true;
}

// JSON-flagged: the value is JSON text (or already JSON) converted into the
// field's type; a mismatch anywhere inside refuses the value.
template <class T> bool ToJsonValue(const Json& v, T& out) {
  // With exceptions turned off, bad JSON text comes back as a discarded value, which the next line
  // tests.
  const Json parsed = v.is_string() ? Json::parse(v.get_ref<const std::string&>(), nullptr, false) : v;
  if (parsed.is_discarded()) return false;
  try {
    out = parsed.get<T>();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// The assignment for one field, or nothing when the value does not convert.
template <class T> std::optional<Assign> Convert(T S::*member, const Json& v, bool json) {
  // A list of strings has no ToValue overload, so it converts only when JSON-flagged; the
  // constexpr branch keeps the last call from being compiled for that type.
  T value{};
  bool ok = false;
  if (json) ok = ToJsonValue(v, value);
  else if constexpr (std::is_same_v<T, std::vector<std::string>>) ok = false;
  else ok = ToValue(v, value);
  if (!ok) return std::nullopt;
  return Assign([member, value](S& s) { s.*member = value; });
}

} // namespace

bool RemoteConfig::Apply(S& settings, std::string_view reply, std::size_t maxBytes, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (reply.size() > maxBytes)
    return fail("the reply is " + std::to_string(reply.size()) + " bytes, over the limit of " +
                std::to_string(maxBytes));
  const Json doc = Json::parse(reply.begin(), reply.end(), nullptr, false);
  if (doc.is_discarded()) return fail("the reply is not valid JSON");
  if (!doc.is_object()) return fail("the reply is not a JSON object");

  std::vector<Assign> assignments;
  for (const auto& field : S::RemoteFields()) {
    const auto it = doc.find(field.key);
    if (it == doc.end()) continue;
    // The member pointer is held in a variant; visiting it restores the field's type, so Convert
    // is instantiated for the right one.
    auto assign = std::visit([&](auto member) { return Convert(member, *it, field.json); }, field.member);
    if (!assign) return fail(std::string("the value of '") + field.key + "' does not fit its field");
    assignments.push_back(std::move(*assign));
  }
  for (auto& assign : assignments) assign(settings);
  return true;
}

Json RemoteConfig::Defaults(const S& settings) {
  Json out = Json::object();
  for (const auto& field : S::RemoteFields()) {
    std::visit(
        [&](auto member) {
          // JSON-flagged values are dumped to text, so a list holding "a" becomes the string
          // ["a"], which Apply can parse back.
          Json value = settings.*member;
          out[field.key] = field.json ? Json(value.dump()) : value;
        },
        field.member);
  }
  return out;
}

} // namespace game
