/*
 * Breaks rich text into lines and measures them. Build parses the markup into runs, flattens these
 * into one glyph list with an advance for each glyph, then walks the list once, remembering the
 * last place a line may break. LineBreaker turns a glyph range into a line, cut into pieces
 * wherever the run changes. Sizes are kept in reference pixels, though the measurer is asked at
 * the drawn size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FixedTextMeasurer.h"

namespace eng {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow: 0xE2 >> 4 is 14, so two. A
    // stray continuation byte matches no pattern and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + std::size_t(extra) < s.size();
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (n & 0x3F);
      }
    }
    // Bad input costs one byte and yields one replacement character, so decoding picks up again at
    // the next valid lead byte. Surrogates and values past the Unicode range are treated alike.
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += std::size_t(extra) + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

namespace {

// `run` indexes the layout's runs; `advance` is in reference pixels and leaves out letter spacing.
struct Glyph {
  char32_t c;
  std::size_t run;
  float advance;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

class LineBreaker {
public:
  LineBreaker(const std::vector<Glyph>& glyphs, float spacing) : glyphs_(glyphs), spacing_(spacing) {}

  // Width of glyphs [from, to) without trailing spaces.
  float Width(std::size_t from, std::size_t to) const {
    while (to > from && IsSpace(glyphs_[to - 1].c)) --to;
    float w = 0;
    // Spacing goes between glyphs, not after the last: three of 10 with a spacing of 2 make 34.
    for (std::size_t i = from; i < to; ++i) w += glyphs_[i].advance + (i > from ? spacing_ : 0);
    return w;
  }

  TextLine Make(std::size_t from, std::size_t to) const {
    while (to > from && IsSpace(glyphs_[to - 1].c)) --to;
    TextLine line;
    float x = 0;
    for (std::size_t i = from; i < to; ++i) {
      const Glyph& g = glyphs_[i];
      if (i > from) x += spacing_;
      // `x` already includes the spacing here, so a piece starts exactly at its first glyph.
      if (line.pieces.empty() || line.pieces.back().run != g.run) line.pieces.push_back({g.run, {}, x, 0});
      auto& piece = line.pieces.back();
      AppendUtf8(piece.text, g.c);
      x += g.advance;
      piece.width = x - piece.x;
    }
    line.width = x;
    return line;
  }

private:
  // Held by reference, so the list must outlive the breaker.
  const std::vector<Glyph>& glyphs_;
  float spacing_;
};

} // namespace

TextLayout TextLayout::Build(std::string_view markup, const TextLayoutSettings& s, TextMeasurer& measurer) {
  TextLayout out;
  out.runs = RichText::Parse(markup, s.bold);
  const float fontSize = std::max(s.fontSize, 0.0f);
  // Measured in screen pixels at the drawn size, kept in reference pixels.
  const float scale = s.pixelScale > 0 && std::isfinite(s.pixelScale) ? s.pixelScale : 1.0f;
  const float drawnSize = fontSize * scale;
  std::vector<Glyph> glyphs;
  for (std::size_t r = 0; r < out.runs.size(); ++r)
    for (char32_t c : DecodeUtf8(out.runs[r].text))
      glyphs.push_back(
          {c, r, c == '\n' ? 0 : std::max(0.0f, measurer.Advance(c, drawnSize, out.runs[r].bold) / scale)});

  const bool wraps = s.wrap && s.maxWidth > 0;
  LineBreaker breaker(glyphs, s.letterSpacing);
  // `lastBreak` is the index where the next line could begin; equal to `start`, it means the line
  // has no break yet.
  std::size_t start = 0, lastBreak = 0;
  float width = 0;
  auto finish = [&](std::size_t end) { out.lines.push_back(breaker.Make(start, end)); };
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (g.c == '\n') {
      finish(i);
      start = lastBreak = i + 1;
      width = 0;
      continue;
    }
    const bool wide = FixedTextMeasurer::IsWide(g.c) || FixedTextMeasurer::IsEmoji(g.c);
    if (wide && i > start) lastBreak = i; // a break may fall before a wide character
    const float added = width + (i > start ? s.letterSpacing : 0) + g.advance;
    // Requiring `i > start` puts at least one glyph on each line, even when it is wider than the
    // limit. Spaces may hang over the edge, as Make trims them.
    if (wraps && i > start && !IsSpace(g.c) && added > s.maxWidth) {
      // With advances of 10 and a limit of 40, "ab cd" overflows at d: the cut falls at c, "ab" is
      // finished, and the new line starts with a width of 20. A word with no break in it is split
      // at the glyph that overflows.
      const std::size_t cut = lastBreak > start ? lastBreak : i;
      finish(cut);
      start = cut;
      while (start < i && IsSpace(glyphs[start].c)) ++start; // a wrapped line starts at a word
      lastBreak = start;
      width = breaker.Width(start, i + 1);
      // `width` now includes g; what follows continues from here.
    } else {
      width = added;
    }
    if (IsSpace(g.c) || wide) lastBreak = i + 1;
  }
  // A trailing newline still adds an empty last line, while empty text has no lines and a size of
  // zero.
  if (start < glyphs.size() || (!glyphs.empty() && glyphs.back().c == '\n')) finish(glyphs.size());

  const float base = measurer.LineHeight(drawnSize) / scale;
  out.lineHeight = base * std::max(s.lineSpacing, 0.0f);
  for (const auto& line : out.lines) out.size.x = std::max(out.size.x, line.width);
  if (!out.lines.empty()) out.size.y = base + float(out.lines.size() - 1) * out.lineHeight;
  return out;
}

} // namespace eng
