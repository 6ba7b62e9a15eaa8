// Text with the real fonts: measurement for the UI, font choice per
// character, run caching and the atlas wipe when it fills.
#include <fmt/format.h>

#include "GlTestSupport.h"
#include "engine/render/gl/TextRenderer.h"
#include "engine/render/gl/TtfTextMeasurer.h"
#include "engine/ui/TextLayout.h"

namespace {

TEST(TtfTextMeasurerTest, AdvancesScaleWithSizeAndFollowTheScript) {
  eng::gl::TtfTextMeasurer m;
  const float latin = m.Advance(U'a', 40, false), cjk = m.Advance(U'直', 40, false), emoji = m.Advance(U'😀', 40, false);
  EXPECT_GT(latin, 10);
  EXPECT_GT(cjk, latin);   // full-width characters are wider
  EXPECT_NEAR(cjk, 40, 6); // about one em
  EXPECT_GT(emoji, 30);    // from the emoji font
  EXPECT_NEAR(m.Advance(U'a', 80, false), latin * 2, 1);
  EXPECT_GE(m.Advance(U'a', 40, true), latin);
  EXPECT_GT(m.LineHeight(40), 40);
}

TEST(TtfTextMeasurerTest, MissingFontsFallBackToAPlainMetric) {
  eng::LogCapture log;
  eng::gl::TtfTextMeasurer m({"/nonexistent/a.ttf", "/nonexistent/b.ttf"});
  EXPECT_FLOAT_EQ(m.Advance(U'a', 40, false), 20);
  EXPECT_FLOAT_EQ(m.LineHeight(40), 48);
}

class TextRendererTest : public gl_test::GlTest {
protected:
  void SetUp() override { ASSERT_TRUE(started); }
};

TEST_F(TextRendererTest, EachCharacterGoesToTheFontThatHasIt) {
  eng::gl::TextRenderer text;
  const auto& layout = text.Layout("直播 live 😀", {40});
  ASSERT_FALSE(layout.quads.empty());
  int emoji = 0;
  for (const auto& q : layout.quads) emoji += q.emoji ? 1 : 0;
  EXPECT_EQ(emoji, 1);
  EXPECT_EQ(layout.lineWidths.size(), 1u);
  // A second layout of the same text renders no new run.
  const auto rendered = text.renderedRuns();
  text.EndFrame();
  text.Layout("直播 live 😀", {40});
  EXPECT_EQ(text.renderedRuns(), rendered);
}

// The UI centres a label by what the measurer says; bold must measure as
// wide as it is drawn, or centred bold labels sit to the left.
TEST_F(TextRendererTest, BoldMeasuresAsWideAsItIsDrawn) {
  eng::gl::TtfTextMeasurer measurer;
  eng::gl::TextRenderer text;
  for (const char* label : {"SETTINGS", "Agree", "Streamer", "甜甜圈:"}) { // CJK draws character by character
    float measured = 0;
    for (char32_t c : eng::DecodeUtf8(label)) measured += measurer.Advance(c, 52, true);
    const auto& drawn = text.Layout(std::string("<b>") + label + "</b>", {52});
    ASSERT_EQ(drawn.lineWidths.size(), 1u);
    EXPECT_NEAR(measured, drawn.lineWidths[0], 0.03f * drawn.lineWidths[0]) << label; // was 17 % too wide
  }
}

// The UI measures text at the size it is drawn at: its advances add up to
// the width the renderer draws, at sizes that are not whole pixels too (a
// 36-pixel chat line in a 405-pixel window is 13.5 pixels high, drawn at 14).
TEST_F(TextRendererTest, TheMeasurerAddsUpToTheDrawnWidthAtEverySize) {
  eng::gl::TtfTextMeasurer measurer;
  eng::gl::TextRenderer text;
  for (const float size : {13.5f, 14.4f, 18.0f, 36.0f, 52.0f})
    for (const char* line : {"first time here, hello from the other side", "直播太好看了，加油！", "lol 😂😂 wow"}) {
      float measured = 0;
      for (char32_t c : eng::DecodeUtf8(line)) measured += measurer.Advance(c, size, false);
      eng::gl::TextStyle style;
      style.pixelSize = size;
      const auto& drawn = text.Layout(line, style);
      ASSERT_EQ(drawn.lineWidths.size(), 1u);
      EXPECT_NEAR(measured, drawn.lineWidths[0], 0.5f) << line << " at " << size;
    }
}

// A run's quad holds its ink and a clear pixel around it, not the whole
// line height and the spaces after the word: pixels drawn clear cost the
// same as any.
TEST_F(TextRendererTest, RunsDrawOnlyWhereTheyHaveInk) {
  eng::gl::TextRenderer text;
  const auto& low = text.Layout("ace    ", {60});
  ASSERT_EQ(low.quads.size(), 1u);
  const auto& q = low.quads[0];
  EXPECT_LT(q.size.y, low.lineHeight * 0.6f) << "the x-height and a margin, not the line";
  EXPECT_LE(q.size.x, low.lineWidths[0] + 2) << "the trailing spaces (not in the line's width) hold no ink";
  EXPECT_GT(q.position.y, 0) << "placed where the ink sits in the line";
  const auto& tall = text.Layout("Ag", {60});
  ASSERT_EQ(tall.quads.size(), 1u);
  EXPECT_LT(tall.quads[0].position.y, q.position.y) << "the capital reaches higher";
  EXPECT_GT(tall.quads[0].position.y + tall.quads[0].size.y, q.position.y + q.size.y) << "the g lower";
  EXPECT_TRUE(text.Layout("   ", {60}).quads.empty());
}

TEST_F(TextRendererTest, WrapsAtTheWidthAndBreaksLines) {
  eng::gl::TextRenderer text;
  eng::gl::TextStyle style{40};
  style.wrapWidth = 200;
  const auto& wrapped = text.Layout("one two three four five six", style);
  EXPECT_GT(wrapped.lineWidths.size(), 2u);
  for (float w : wrapped.lineWidths) EXPECT_LE(w, 200);
  EXPECT_EQ(text.Layout("a\nb\nc", {40}).lineWidths.size(), 3u);
}

TEST_F(TextRendererTest, AFullAtlasIsWipedAndTextComesBack) {
  eng::gl::TextRenderer text;
  // Big unique runs until the atlas (2048 x 2048) cannot take more.
  int i = 0;
  while (text.atlasResets() == 0 && i < 2000) {
    text.Layout(fmt::format("直播天数 {} 直播天数", i++), {120});
    if (i % 50 == 0) text.EndFrame();
  }
  text.EndFrame();
  EXPECT_EQ(text.atlasResets(), 1);
  EXPECT_EQ(text.cachedRuns(), 0u);
  EXPECT_FALSE(text.Layout("直播天数", {120}).quads.empty());
}

TEST_F(TextRendererTest, MissingFontDrawsNothingAndSaysSo) {
  eng::gl::TextRenderer text({"/nonexistent/font.ttf", "/nonexistent/emoji.ttf"});
  EXPECT_FALSE(text.ready());
  EXPECT_TRUE(text.Layout("hello", {40}).quads.empty());
  EXPECT_TRUE(log.Contains("Cannot open the text font '/nonexistent/font.ttf'"));
  EXPECT_TRUE(log.Contains("Cannot open the emoji font '/nonexistent/emoji.ttf'"));
}

} // namespace
