/*
 * Text and number helpers without state, apart from a suffix table built on first use. The
 * AbbrivateNum overloads shorten large numbers by dividing out powers of 1000 and adding a suffix,
 * but they do not format alike. The string helpers work on UTF-8 bytes and change letter case for
 * ASCII only; NormalizeId chains three of them.
 */
#include "game/core/ExtensionHelpers.h"

#include <climits>
#include <cmath>

#include "engine/core/Format.h"

namespace game {
namespace {

constexpr double kLn1000 = 6.907755278982137;
constexpr float kLn1000f = 6.9077554f;

// Index 0 is "k" for thousands and 4 is "q"; the two-letter suffixes follow from index 5, "aa", to
// index 680, "zz".
std::array<std::string, ExtensionHelpers::kAbbreviationCount> BuildAbbreviations() {
  std::array<std::string, ExtensionHelpers::kAbbreviationCount> table;
  const char* firstFive[] = {"k", "m", "b", "t", "q"};
  int p = 0;
  for (const char* s : firstFive) table[static_cast<std::size_t>(p++)] = s;
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b) table[static_cast<std::size_t>(p++)] = std::string{a, b};
  return table;
}

std::string Trim(std::string text, char c) {
  const auto first = text.find_first_not_of(c);
  // Text made up of `c` alone has no first other character and becomes empty.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(c);
  return text.substr(first, last - first + 1);
}

// The UTF-8 length of a white-space character at `p`, or 0.
std::size_t WhiteSpaceLength(std::string_view text, std::size_t p) {
  const auto c = static_cast<unsigned char>(text[p]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  // Reads past the end give 0, so a sequence cut off at the end of the text matches nothing.
  auto at = [&](std::size_t i) { return p + i < text.size() ? static_cast<unsigned char>(text[p + i]) : 0u; };
  if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2; // U+0085, U+00A0
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;   // U+1680
  if (c == 0xE2 && at(1) == 0x80 &&
      ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF))
    return 3;                                                // U+2000..200A, 2028, 2029, 202F
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3; // U+205F
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3; // U+3000
  return 0;
}

} // namespace

const std::array<std::string, ExtensionHelpers::kAbbreviationCount>& ExtensionHelpers::CURRENCY_ABBREVATIONS() {
  static const auto table = BuildAbbreviations();
  return table;
}

std::string ExtensionHelpers::AbbrivateNum(double num) {
  if (std::isnan(num)) return "NaN";
  // Negative numbers of any size leave here unabbreviated, negative infinity included. What goes
  // on is at least 1000, so `power - 1` below is a valid index.
  if (num < 1000) return eng::fmtnum::N0(num);
  if (std::isinf(num)) return "Infinity";
  // The whole part of the base-1000 logarithm. For 1234567 it is 2, which scales to 1.234567 and
  // gives "1.23m".
  const int power = static_cast<int>(std::log(num) / kLn1000);
  const double scaled = num / std::pow(1000.0, power);
  // Keeps four characters, then drops a point left at the end: 123456 scales to "123.46", is cut
  // to "123." and comes out as "123k".
  const std::string text = Trim(eng::fmtnum::Fixed2(scaled).substr(0, 4), '.');
  return text + CURRENCY_ABBREVATIONS()[static_cast<std::size_t>(power - 1)];
}

std::string ExtensionHelpers::AbbrivateNum(int num) {
  if (num < 1000) return std::to_string(num);
  // 32-bit float arithmetic throughout, as the counters always showed it.
  const float logValue = static_cast<float>(std::log(static_cast<double>(static_cast<float>(num))));
  const int power = static_cast<int>(logValue / kLn1000f);
  const float scaled = static_cast<float>(num) / static_cast<float>(std::pow(1000.0, power));
  // Both decimals stay here, so 123456 gives "123.46k" where the double overload gives "123k".
  return eng::fmtnum::Fixed2(scaled) + CURRENCY_ABBREVATIONS()[static_cast<std::size_t>(power - 1)];
}

std::string ExtensionHelpers::AbbrivateNum(float num) {
  // Out-of-range values are clamped instead of overflowing the conversion.
  const double floored = std::floor(static_cast<double>(num));
  // NaN shows as "0" here, unlike in the double overload.
  if (std::isnan(floored)) return AbbrivateNum(0);
  // Compared as double, which holds INT_MAX exactly; float would round it up to 2147483648.
  if (floored >= static_cast<double>(INT_MAX)) return AbbrivateNum(INT_MAX);
  if (floored <= static_cast<double>(INT_MIN)) return AbbrivateNum(INT_MIN);
  return AbbrivateNum(static_cast<int>(floored));
}

std::string ExtensionHelpers::RemoveAllWhiteSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    if (const std::size_t n = WhiteSpaceLength(text, p)) {
      p += n;
      continue;
    }
    // Copying single bytes keeps longer characters whole, as a UTF-8 continuation byte does not
    // match any first byte that WhiteSpaceLength looks for.
    out.push_back(text[p++]);
  }
  return out;
}

std::string ExtensionHelpers::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text) {
    // As a signed char, a byte above 127 would be negative and `c >> 4` would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~';
    if (kept) out.push_back(ch);
    else if (c == ' ') out += "%20";
    else out += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return out;
}

std::string ExtensionHelpers::RemoveFirstInstanceOfString(std::string_view value, std::string_view remove) {
  const auto at = value.find(remove);
  std::string out(value);
  // An empty `remove` is found at position 0 but takes nothing out. Only the first match goes:
  // "banana" without "an" is "bana".
  if (at != std::string_view::npos && !remove.empty()) out.erase(at, remove.size());
  return out;
}

std::string ExtensionHelpers::ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// White space goes first, so it leaves no escapes behind. Lowering comes last and sees other
// letters only as escapes, so "É" and "é" stay different ids.
std::string ExtensionHelpers::NormalizeId(std::string_view id) { return ToLower(EscapeURL(RemoveAllWhiteSpaces(id))); }

int ExtensionHelpers::AddSaturated(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both numbers have the same sign, so the sign of `b` tells which
  // limit was passed.
  return b > 0 ? INT_MAX : INT_MIN;
}

int ExtensionHelpers::ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  // Cuts toward zero, so -2.9 becomes -2. The checks above are needed because converting NaN or an
  // out-of-range double to int is undefined.
  return static_cast<int>(value);
}

} // namespace game
