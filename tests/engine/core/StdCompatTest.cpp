/*
 * Feeds one set of texts to two number parsers, the engine's FromCharsFloat and the standard
 * std::from_chars, and expects the same outcome from both. The shared template compares the error
 * code, the place where parsing stopped and the resulting value, and prints the text in quotes on
 * a mismatch. The single test runs that comparison over the table, once for double and once for
 * float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/StdCompat.h"

namespace {

// The web build reads numbers with the compat parser; the desktop build with
// its library's own. Both must agree on value, end and error for every text.
template <class T> void ExpectSameAsLibrary(const std::string& text) {
  // Both start at 7, so a parser that writes its output on a failure where the other leaves it
  // alone shows up as a difference.
  T ours = T(7), theirs = T(7);
  const char* first = text.data();
  const char* last = first + text.size();
  const auto a = eng::compat::FromCharsFloat(first, last, ours);
  const auto b = std::from_chars(first, last, theirs);
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  // The end is compared as an offset from the start: for "12abc" std::from_chars stops after two
  // characters, for "1e" after one.
  EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
  // NaN is unequal to itself, so EXPECT_EQ would fail even when both parsers return it.
  if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
  else EXPECT_EQ(ours, theirs) << '"' << text << '"';
}

// Besides plain numbers this holds half-finished exponents, signs and blanks that std::from_chars
// rejects, hex prefixes, special names and values at or past the range limits.
const char* const kTexts[] = {"0",
                              "-0",
                              "1.5",
                              "-2.25",
                              ".5",
                              "5.",
                              "1e3",
                              "1e",
                              "1e+",
                              "2.5E-3",
                              "12abc",
                              "",
                              "-",
                              "+1",
                              " 1",
                              "\t1",
                              "--1",
                              "-+1",
                              "0x10",
                              "-0X1p3",
                              "inf",
                              "-INF",
                              "nan",
                              "infinity",
                              "1e400",
                              "-1e400",
                              "3.4028236e38",
                              "1.17549435e-38",
                              "123456789012345678901234567890",
                              "1,5",
                              "abc",
                              "."};

TEST(StdCompat, FloatParsingMatchesTheLibraryForEveryText) {
  // Both types are needed because their limits differ: 3.4028236e38 is too large for a float but
  // an ordinary double.
  for (const char* text : kTexts) {
    ExpectSameAsLibrary<double>(text);
    ExpectSameAsLibrary<float>(text);
  }
}

} // namespace
