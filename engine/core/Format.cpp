/*
 * Turns numbers into text and back, whatever the locale. N0, Fixed2 and Hash round halves away
 * from zero before fmt prints, while Plain leaves the rounding to fmt. The parsers trim, drop one
 * leading plus and then accept only text that std::from_chars consumes to its end.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/StdCompat.h"

namespace eng::fmtnum {
namespace {

// fmt breaks exact ties to even and would print 2.5 as 2; this gives 3, and -3 for -2.5.
double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

std::string Group(const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: 1234567 gets commas before indexes 1 and 4. A sign would be
    // counted as a digit, so N0 passes the absolute value.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

} // namespace

std::string N0(double value) {
  const double r = RoundHalfAway(value);
  const std::string digits = fmt::format("{:.0f}", std::fabs(r));
  // -0.4 rounds to negative zero, which is not below zero, so it prints as "0".
  std::string out = r < 0 ? "-" : "";
  out += Group(digits);
  return out;
}

std::string Fixed2(double value) {
  std::string s = fmt::format("{:.2f}", RoundHalfAway(value * 100.0) / 100.0);
  // -0.004 rounds to negative zero, which fmt prints with its sign.
  return s == "-0.00" ? "0.00" : s;
}

std::string Hash(double value) {
  const double r = RoundHalfAway(value);
  if (r == 0) return "";
  return fmt::format("{:.0f}", r);
}

std::string Plain(double value, int maxDecimals) {
  std::string s = fmt::format("{:.{}f}", value, maxDecimals);
  // Without a point the zeros are significant: 100 with maxDecimals 0 must stay "100".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  auto d = ParseDouble(text);
  if (!d) return std::nullopt;
  return static_cast<float>(*d);
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "3.5" stops at the point and fails here; a number too large for int fails through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

} // namespace eng::fmtnum
