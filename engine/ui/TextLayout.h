#pragma once
// Rich text broken into lines with a TextMeasurer: what Text measures and
// what the renderer draws, from one computation. Breaks fall after spaces
// and around wide (CJK) characters; a word longer than the line is cut
// between characters; "\n" always breaks. Trailing spaces take no room.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

namespace eng {

struct TextLayoutSettings {
  float fontSize = 36;     ///< Reference pixels. [> 0]
  float letterSpacing = 0; ///< Extra reference pixels between glyphs of a line. [any]
  float lineSpacing = 1;   ///< Multiple of the measurer's line height. [> 0]
  bool bold = false;
  bool wrap = true;
  float maxWidth = 0; ///< Wrapping width in reference pixels; <= 0 never wraps.
  /// Screen pixels per reference pixel (the canvas's scale): glyphs are
  /// measured at the size they are drawn at. [> 0]
  float pixelScale = 1;
};

struct TextLine {
  struct Piece {
    std::size_t run;  // index into runs
    std::string text; // UTF-8
    float x = 0;      // from the line's left
    float width = 0;
  };
  std::vector<Piece> pieces;
  float width = 0;
};

struct TextLayout {
  std::vector<RichTextRun> runs;
  std::vector<TextLine> lines;
  float lineHeight = 0; // baseline to baseline, spacing applied
  glm::vec2 size{0, 0}; // widest line; first line + (n - 1) spaced lines

  static TextLayout Build(std::string_view markup, const TextLayoutSettings& settings, TextMeasurer& measurer);
};

// UTF-8 to code points; invalid bytes read as U+FFFD, never past the end.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);

} // namespace eng
