#pragma once
// The rich-text tags of the game's texts, split into styled spans:
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   (also a few names: red, white...)
//   <b> ... </b>
// Tags nest. A tag that is not one of these, or is malformed, stays in the
// text as written; an unmatched closing tag is dropped. Also UTF-8 helpers
// for splitting text into runs per font. Headless; the renderer and text
// measurement share it so both see the same words.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace eng {

struct TextSpan {
  std::string text;
  std::optional<Color> color; // none: the element's own colour
  bool bold = false;
};

std::vector<TextSpan> ParseRichText(std::string_view text);
// The text with every recognised tag removed.
std::string StripRichText(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name.
std::optional<Color> ParseColorText(std::string_view text);

// UTF-8: malformed bytes decode as U+FFFD and never read past the end.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

} // namespace eng
