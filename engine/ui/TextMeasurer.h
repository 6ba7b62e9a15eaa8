#pragma once
// How wide characters are. The UI lays out text (wrapping, measured sizes)
// through this interface: headless runs use FixedTextMeasurer, a fixed metric
// that needs no font, and the renderer installs one backed by the real fonts
// (UiSystem::SetTextMeasurer), so measured sizes then match what is drawn.
// The UI asks at the size the text is drawn at, in screen pixels (its
// reference size times the canvas's scale, TextLayoutSettings::pixelScale):
// a font's advances are not proportional to its size, as hinting fits each
// size's glyphs to whole pixels. All values are pixels of that size.
namespace eng {

class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;
  // Horizontal advance of one character (a Unicode code point). [>= 0]
  virtual float Advance(char32_t codePoint, float fontSize, bool bold) = 0;
  // Distance between the baselines of two single-spaced lines. [> 0]
  virtual float LineHeight(float fontSize) = 0;
};

} // namespace eng
