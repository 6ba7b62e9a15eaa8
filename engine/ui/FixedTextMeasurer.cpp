/*
 * Computes a character's advance from its code point range alone. Zero-width characters are tested
 * first, then emoji, then wide ones, and whatever is left counts as narrow.
 */
#include "engine/ui/FixedTextMeasurer.h"

namespace eng {

bool FixedTextMeasurer::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
      (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool FixedTextMeasurer::IsEmoji(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF);
}

bool FixedTextMeasurer::IsZeroWidth(char32_t c) {
  return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || (c >= 0xFE00 && c <= 0xFE0F) ||
      (c >= 0x0300 && c <= 0x036F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

float FixedTextMeasurer::Advance(char32_t c, float fontSize, bool bold) {
  // Must come before the emoji test: the modifiers 0x1F3FB..0x1F3FF also lie inside the emoji
  // range and would otherwise take 1.25 font sizes.
  if (IsZeroWidth(c)) return 0;
  const float em = IsEmoji(c) ? kEmoji : IsWide(c) ? kWide : kNarrow;
  // A bold wide character at size 20 advances 20 * 1.0 * 1.1 = 22.
  return fontSize * em * (bold ? kBold : 1.0f);
}

} // namespace eng
