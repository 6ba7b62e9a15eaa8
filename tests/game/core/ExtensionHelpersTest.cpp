/*
 * Pins down the text and random helpers of ExtensionHelpers by exact results. The text tests are
 * tables of result and expected string, built in full before a loop compares them. The random
 * tests seed the shared generator, repeat the expected draws by hand, seed it again and compare,
 * so they fix the number and order of draws as well as the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/ExtensionHelpers.h"

using game::ExtensionHelpers;

TEST(ExtensionHelpersTest, AbbreviationsOfEachForm) {
  struct Case {
    std::string got, want;
  };
  // The type of the literal picks the overload: 1234.0 is the double form, 1234 the int form and
  // 1234.9f the float form. Dropping the ".0" or the "f" from a row would quietly test another
  // form.
  const Case cases[] = {
      // double: at most four characters before the suffix
      {ExtensionHelpers::AbbrivateNum(999.0), "999"},
      {ExtensionHelpers::AbbrivateNum(999.6), "1,000"},
      {ExtensionHelpers::AbbrivateNum(1000.0), "1.00k"},
      {ExtensionHelpers::AbbrivateNum(1234.0), "1.23k"},
      {ExtensionHelpers::AbbrivateNum(12345.0), "12.3k"},
      {ExtensionHelpers::AbbrivateNum(123456.0), "123k"},
      {ExtensionHelpers::AbbrivateNum(1000000.0), "1.00m"},
      {ExtensionHelpers::AbbrivateNum(999999.0), "1000k"},
      {ExtensionHelpers::AbbrivateNum(2.5e15), "2.50q"},
      {ExtensionHelpers::AbbrivateNum(1e18), "1.00aa"},
      {ExtensionHelpers::AbbrivateNum(-5000.0), "-5,000"},
      // int: always two decimals
      {ExtensionHelpers::AbbrivateNum(999), "999"},
      {ExtensionHelpers::AbbrivateNum(1234), "1.23k"},
      {ExtensionHelpers::AbbrivateNum(123456), "123.46k"},
      {ExtensionHelpers::AbbrivateNum(2000000), "2.00m"},
      {ExtensionHelpers::AbbrivateNum(2147483647), "2.15b"},
      // float: the int form of the number rounded down
      {ExtensionHelpers::AbbrivateNum(1234.9f), "1.23k"},
      {ExtensionHelpers::AbbrivateNum(999.99f), "999"},
      {ExtensionHelpers::AbbrivateNum(1e20f), "2.15b"}, // beyond an int: clamped
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ExtensionHelpersTest, AbbreviationTableCoversEveryDouble) {
  const auto& table = ExtensionHelpers::CURRENCY_ABBREVATIONS();
  EXPECT_EQ(table[0], "k");
  EXPECT_EQ(table[4], "q");
  EXPECT_EQ(table[5], "aa");
  // After the five single letters, a pair sits at 5 + 26 * first + second, counting letters from
  // 0: "ab" is 5 + 0 + 1 = 6, "ba" is 5 + 26 + 0 = 31 and "zz" is 5 + 650 + 25 = 680.
  EXPECT_EQ(table[6], "ab");
  EXPECT_EQ(table[31], "ba");
  EXPECT_EQ(table[680], "zz");
  // The largest double is about 179.77 times 10 to the 306th, which is 102 steps of a thousand, so
  // index 101. The digits are cut, not rounded, or this would read 180.
  EXPECT_EQ(ExtensionHelpers::AbbrivateNum(1.7976931348623157e308), "179" + table[101]);
}

TEST(ExtensionHelpersTest, TextHelpersAndIdentifierKeys) {
  struct Case {
    std::string got, want;
  };
  // NormalizeId writes its escapes in lower case, one for each UTF-8 byte, so the accented letter
  // becomes two.
  const Case cases[] = {
      {ExtensionHelpers::RemoveAllWhiteSpaces(" My Story 2 "), "MyStory2"},
      {ExtensionHelpers::RemoveAllWhiteSpaces("a\tb\nc\r\v\fd\u00a0e\u3000f\u2009g"), "abcdefg"},
      {ExtensionHelpers::NormalizeId(" My Story 2 "), "mystory2"},
      {ExtensionHelpers::NormalizeId("Café+Bar/1"), "caf%c3%a9%2bbar%2f1"},
      {ExtensionHelpers::EscapeURL("a b-c_d.e~f"), "a%20b-c_d.e~f"},
      {ExtensionHelpers::RemoveFirstInstanceOfString("abcabc", "bc"), "aabc"},
      {ExtensionHelpers::RemoveFirstInstanceOfString("abc", "x"), "abc"},
      {ExtensionHelpers::RemoveFirstInstanceOfString("abc", ""), "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ExtensionHelpersTest, RandomPicksDrawOnlyWhenThereIsAChoice) {
  eng::Random::InitState(7);
  const auto start = eng::Random::GetState();
  EXPECT_EQ(ExtensionHelpers::GetRandom(std::vector<std::string>{}), "");
  // When nothing passes the filter the result is a default value, here 0, which a caller cannot
  // tell from a picked 0.
  EXPECT_EQ(ExtensionHelpers::GetRandom(std::vector<int>{1, 3}, [](int v) { return v % 2 == 0; }), 0);
  std::vector<int> one = {5};
  ExtensionHelpers::Shuffle(one);
  std::vector<int> none;
  ExtensionHelpers::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{5});
  // An unchanged state shows that none of the four calls above used up a draw, which would shift
  // every later pick for the same seed.
  EXPECT_EQ(eng::Random::GetState(), start);

  // Picks follow Range(0, count) among the kept elements.
  const std::vector<int> list = {10, 11, 12, 13, 14, 15};
  eng::Random::InitState(7);
  // The draw is over the three kept values, not all six, so the range must be the filtered count.
  const int expectedEven = (std::vector<int>{10, 12, 14})[static_cast<std::size_t>(eng::Random::Range(0, 3))];
  eng::Random::InitState(7);
  EXPECT_EQ(ExtensionHelpers::GetRandom(list, [](int v) { return v % 2 == 0; }), expectedEven);

  // Shuffle: for m from the count down to 2, swap [Range(0, m)] and [m - 1].
  eng::Random::InitState(9);
  std::vector<int> expected = list;
  // Six elements take five draws. The first may swap index 5 with itself, and the last settles
  // indexes 0 and 1.
  for (int m = 6; m >= 2; --m) std::swap(expected[static_cast<std::size_t>(eng::Random::Range(0, m))], expected[m - 1]);
  eng::Random::InitState(9);
  std::vector<int> shuffled = list;
  ExtensionHelpers::Shuffle(shuffled);
  EXPECT_EQ(shuffled, expected);
}
