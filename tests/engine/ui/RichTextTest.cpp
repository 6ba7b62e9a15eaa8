/*
 * Runs markup through the rich text parser and compares the resulting runs, each a stretch of text
 * with one style. A table of cases drives a single parameterised test, while stripping and colour
 * parsing are checked on their own. The cases fix two rules: a tag left open holds to the end of
 * the text, and whatever cannot be read as a tag stays in the text as written.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using eng::Color;
using eng::RichText;
using eng::RichTextRun;

namespace {

// The third field says whether a colour is set; without one the run carries a default Color.
RichTextRun Plain(const char* t, bool bold = false) { return {t, bold, false, Color()}; }
RichTextRun Colored(const char* t, Color c, bool bold = false) { return {t, bold, true, c}; }

struct Case {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* markup;
  std::vector<RichTextRun> runs;
};

const Color kBlue{0x94 / 255.0f, 0xDF / 255.0f, 0xF0 / 255.0f, 1};
const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoRuns) {
  const Case& c = GetParam();
  EXPECT_EQ(RichText::Parse(c.markup), c.runs) << c.markup;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    ::testing::Values(
        Case{"PlainText", "hello", {Plain("hello")}},
        Case{"Colour", "<color=#FF0000>red</color> after", {Colored("red", kRed), Plain(" after")}},
        Case{"Bold", "a<b>b</b>c", {Plain("a"), Plain("b", true), Plain("c")}},
        Case{"NamedColour", "<color=white>w", {Colored("w", kWhite)}},
        Case{"AlphaColour", "<color=#FF000080>x</color>", {Colored("x", Color(1, 0, 0, 128 / 255.0f))}},
        Case{"Nested",
             "<color=#FF0000>r<b>rb<color=white>wb</color>rb</b></color>",
             {Colored("r", kRed), Colored("rb", kRed, true), Colored("wb", kWhite, true), Colored("rb", kRed, true)}},
        // The chat line: the colour and the second colour are never closed.
        Case{"ChatLine",
             "<color=#94DFF0><b>   Ana: </b><color=white>hi there",
             {Colored("   Ana: ", kBlue, true), Colored("hi there", kWhite)}},
        Case{"UnterminatedTagIsText", "a <b b", {Plain("a <b b")}},
        Case{"UnknownTagIsText", "<i>x</i>", {Plain("<i>x</i>")}},
        Case{"BadColourIsText", "<color=#12>x", {Plain("<color=#12>x")}},
        Case{"StrayCloseIsText", "x</b></color>", {Plain("x</b></color>")}},
        Case{"LessThanInText", "1 < 2 <b>and</b> 3 > 2", {Plain("1 < 2 "), Plain("and", true), Plain(" 3 > 2")}},
        Case{"EmptyTagsLeaveNothing", "<b></b>", {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(RichText, StripKeepsOnlyTheVisibleText) {
  EXPECT_EQ(RichText::Strip("<color=#94DFF0><b>Ana: </b><color=white>hi"), "Ana: hi");
  EXPECT_EQ(RichText::Strip("<b"), "<b");
}

TEST(RichText, ColoursParseInEveryForm) {
  Color c;
  // Each short digit is doubled, so F reads as FF, and a missing alpha means 1.
  ASSERT_TRUE(RichText::ParseColor("#0F0", c));
  EXPECT_EQ(c, Color(0, 1, 0, 1));
  ASSERT_TRUE(RichText::ParseColor("#00ff0040", c));
  // 0x40 is 64; lower-case digits are accepted too.
  EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
  EXPECT_FALSE(RichText::ParseColor("#GG0000", c));
  EXPECT_FALSE(RichText::ParseColor("chartreuse", c));
}

} // namespace
