#pragma once
// The font-free text metric: deterministic on every machine, so headless
// layout and tests never depend on a font. Latin and other narrow characters
// advance half the font size, CJK characters a full font size and emoji 1.25;
// bold adds a tenth; joiners, variation selectors and combining marks take
// no room. Lines are 1.2 font sizes apart.
#include "engine/ui/TextMeasurer.h"

namespace eng {

class FixedTextMeasurer : public TextMeasurer {
public:
  static constexpr float kNarrow = 0.5f, kWide = 1.0f, kEmoji = 1.25f, kBold = 1.1f, kLine = 1.2f;

  float Advance(char32_t codePoint, float fontSize, bool bold) override;
  float LineHeight(float fontSize) override { return fontSize * kLine; }

  static bool IsWide(char32_t c); // CJK, kana, hangul, full-width forms
  static bool IsEmoji(char32_t c);
  static bool IsZeroWidth(char32_t c);
};

} // namespace eng
