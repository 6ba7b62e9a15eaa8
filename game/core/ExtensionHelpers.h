#pragma once
// Small stateless helpers many parts of the game share: the abbreviation of
// large numbers on counters ("12.3k"), the normalisation of authored ids
// into keys, and the random pick from a list. Counters show their output
// and save keys are built from it, so the outputs are fixed exactly.
//
// Numbers are formatted culture-independently ('.' decimal point, ','
// groups). Every random draw uses the one global generator.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class ExtensionHelpers {
public:
  // Position p holds the suffix for 1000^(p+1): "k", "m", "b", "t", "q",
  // then "aa" ... "zz".
  static constexpr int kAbbreviationCount = 681;
  static const std::array<std::string, kAbbreviationCount>& CURRENCY_ABBREVATIONS();

  // At most four characters before the suffix: 12345 -> "12.3k", 999999 -> "1000k".
  static std::string AbbrivateNum(double num);
  // Always two decimals: 123456 -> "123.46k".
  static std::string AbbrivateNum(int num);
  // The int form of the number rounded down: 1234.9f -> "1.23k".
  static std::string AbbrivateNum(float num);

  // Every white-space character (ASCII and Unicode, as the regex class \s) removed.
  static std::string RemoveAllWhiteSpaces(std::string_view text);
  // Letters, digits and "-._~" kept; a space becomes "%20"; every other byte
  // becomes "%" and two lower-case hexadecimal digits.
  static std::string EscapeURL(std::string_view text);
  static std::string RemoveFirstInstanceOfString(std::string_view value, std::string_view remove);
  // ASCII lower-casing (the invariant culture for every character an
  // escaped id can hold).
  static std::string ToLower(std::string_view text);
  // The key of an authored id: ToLower(EscapeURL(RemoveAllWhiteSpaces(id))).
  static std::string NormalizeId(std::string_view id);

  // A uniformly chosen element, or T{} (null, zero) when there is none; no
  // draw is made then.
  template <class T> static T GetRandom(const std::vector<T>& list);
  template <class T, class Pred> static T GetRandom(const std::vector<T>& list, Pred predicate);
  // In place: for m from the count down to 2, swap [Range(0, m)] and [m - 1].
  template <class T> static void Shuffle(std::vector<T>& list);

  // Counters stop at the ends of int instead of wrapping round (a save file
  // may start them anywhere).
  static int AddSaturated(int a, int b);
  // The nearest int; NaN gives 0.
  static int ClampToInt(double value);
};

template <class T> T ExtensionHelpers::GetRandom(const std::vector<T>& list) {
  if (list.empty()) return T{};
  return list[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
}

template <class T, class Pred> T ExtensionHelpers::GetRandom(const std::vector<T>& list, Pred predicate) {
  std::vector<const T*> kept;
  for (const T& item : list)
    if (predicate(item)) kept.push_back(&item);
  if (kept.empty()) return T{};
  return *kept[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(kept.size())))];
}

template <class T> void ExtensionHelpers::Shuffle(std::vector<T>& list) {
  for (int m = static_cast<int>(list.size()); m >= 2; --m) {
    const int j = eng::Random::Range(0, m);
    using std::swap;
    swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(m - 1)]);
  }
}

} // namespace game
