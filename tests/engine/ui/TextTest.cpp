#include "UiFixture.h"

#include "engine/core/Loader.h"
#include "engine/ui/FixedTextMeasurer.h"
#include "engine/ui/TextLayout.h"

using testing_support::UiFixture;

namespace {

// A maxWidth of 0 turns wrapping off. The measurer lives only for this call, so the returned
// layout has to stand without it.
eng::TextLayout Lay(const char* markup, float maxWidth = 0, float fontSize = 40, float letterSpacing = 0) {
  eng::FixedTextMeasurer m;
  eng::TextLayoutSettings s;
  s.fontSize = fontSize;
  s.maxWidth = maxWidth;
  s.letterSpacing = letterSpacing;
  return eng::TextLayout::Build(markup, s, m);
}

struct SizeCase {
  const char* markup;
  float width; // at font size 40, unwrapped
};

class FixedMetric : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FixedMetric, MeasuresTheSameEveryTime) {
  const auto& c = GetParam();
  const auto a = Lay(c.markup), b = Lay(c.markup);
  EXPECT_FLOAT_EQ(a.size.x, c.width) << c.markup;
  EXPECT_EQ(a.size, b.size);
  EXPECT_FLOAT_EQ(a.size.y, 48); // one line: 1.2 x 40
}

INSTANTIATE_TEST_SUITE_P(Text, FixedMetric,
                         ::testing::Values(SizeCase{"Hello", 100},                // 5 x 20
                                           SizeCase{"<b>Hello</b>", 110},         // bold: a tenth wider
                                           SizeCase{"<color=red>Hi</color>", 40}, // tags take no room
                                           SizeCase{"你好", 80},                  // CJK: a full em each
                                           SizeCase{"ok 😀", 110},                 // 3 x 20 + emoji 50
                                           SizeCase{"👍🏽", 50},              // skin tone modifier joins
                                           SizeCase{"trailing   ", 160}));        // trailing spaces free

TEST(TextLayout, WrapsAtSpacesAndKeepsWordsWhole) {
  const auto l = Lay("aaa bbb ccc", 150); // each word 60 wide; "aaa bbb" = 140
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].pieces[0].text, "aaa bbb");
  EXPECT_EQ(l.lines[1].pieces[0].text, "ccc");
  EXPECT_FLOAT_EQ(l.size.y, 48 + 48);
}

TEST(TextLayout, CutsAWordLongerThanTheLine) {
  const auto l = Lay("abcdefgh", 100); // 5 glyphs fit per line
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].pieces[0].text, "abcde");
  EXPECT_EQ(l.lines[1].pieces[0].text, "fgh");
}

TEST(TextLayout, BreaksBetweenCjkCharactersAndAtNewlines) {
  // Two characters of 40 fit in 100, a third would need 120.
  EXPECT_EQ(Lay("你好世界", 100).lines.size(), 2u);
  // The closing newline opens an empty third line.
  EXPECT_EQ(Lay("a\nb\n").lines.size(), 3u);
}

TEST(TextLayout, LetterSpacingGoesBetweenGlyphs) { EXPECT_FLOAT_EQ(Lay("abc", 0, 40, 10).size.x, 60 + 2 * 10); }

TEST(TextLayout, RunsKeepTheirStyleAcrossLines) {
  const auto l = Lay("<b>aa</b> bb", 0);
  ASSERT_EQ(l.lines[0].pieces.size(), 2u);
  EXPECT_TRUE(l.runs[l.lines[0].pieces[0].run].bold);
  // The space after the bold part belongs to the second piece, which is why that starts at 44 and
  // not at 64.
  EXPECT_FLOAT_EQ(l.lines[0].pieces[1].x, 44); // two bold glyphs of 22
}

TEST(TextLayout, InvalidUtf8NeverReadsPastTheEnd) {
  // 0xE4 opens a three-byte sequence whose last byte is missing. Each of these two bytes counts as
  // one code point, giving four with a and b.
  const std::string bad = std::string("ab") + char(0xE4) + char(0xBD);
  const auto cps = eng::DecodeUtf8(bad);
  ASSERT_EQ(cps.size(), 4u);
  EXPECT_EQ(cps[2], U'\uFFFD');
}

// A measurer that makes every glyph 10 wide, as a font would differ.
struct TenWide : eng::TextMeasurer {
  float Advance(char32_t, float, bool) override { return 10; }
  float LineHeight(float) override { return 30; }
};

TEST_F(UiFixture, TextUsesTheInstalledMeasurerOnceItIsSet) {
  auto* text = Rect("Label", nullptr, {0, 0}, {400, 100})->object().AddComponent<eng::Text>();
  text->SetText("Hello");
  text->SetFontSize(40);
  EXPECT_FLOAT_EQ(text->preferredWidth(), 100);
  ui().SetTextMeasurer(std::make_shared<TenWide>());
  // The text has not changed since the last measurement, so a width kept from the old measurer
  // would still be 100; five glyphs of 10 give 50.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 50);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 30);
  ui().SetTextMeasurer(nullptr);
  EXPECT_FLOAT_EQ(text->preferredWidth(), 100);
}

TEST_F(UiFixture, MeasuredSizeWrapsAtTheRectangleWidth) {
  auto* rt = Rect("Label", nullptr, {0, 0}, {150, 100});
  auto* text = rt->object().AddComponent<eng::Text>();
  text->SetFontSize(40);
  text->SetText("aaa bbb ccc");
  EXPECT_EQ(text->MeasuredSize(), glm::vec2(140, 96));
  // The preferred width ignores the rectangle: 11 glyphs of 20 on one line.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 220);
  rt->SetSizeDelta({1000, 100});
  EXPECT_EQ(text->MeasuredSize(), glm::vec2(220, 48));
}

} // namespace

TEST_F(UiFixture, AlignmentIsAuthoredByName) {
  auto templ = engine.assets().LoadTemplate("ui/AlignedText.json");
  ASSERT_TRUE(templ);
  eng::SceneObject* label = eng::Instantiate(*templ);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetComponent<eng::Text>()->alignment, eng::UiTextAlign::TopRight);
  // A load that sets the alignment but logs an error on the way fails too.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}
