#pragma once
// The UI's text measurement with the real fonts, so what the UI wraps and
// sizes matches what the renderer draws. Each character is measured in the
// font that has its glyph (the main font, else the emoji font) exactly as
// the text renderer draws it: at the size rounded to whole pixels, with the
// main font's hinted advance at that size (hinting widens small text by a
// few percent over a scaled-down larger size), and the emoji font's one
// size scaled; cached per size. Owns its own fonts: it may outlive the
// renderer. Without fonts it falls back to a plain 0.5 em advance.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/gl/TextRenderer.h"
#include "engine/ui/TextMeasurer.h"

namespace eng::gl {

class TtfTextMeasurer : public TextMeasurer {
public:
  explicit TtfTextMeasurer(const FontFiles& files = {});
  ~TtfTextMeasurer() override;
  TtfTextMeasurer(const TtfTextMeasurer&) = delete;
  TtfTextMeasurer& operator=(const TtfTextMeasurer&) = delete;

  float Advance(char32_t codePoint, float fontSize, bool bold) override;
  float LineHeight(float fontSize) override;

private:
  TTF_Font* MainFont(int px);

  bool ttf_ = false;
  std::string mainFile_;
  std::unordered_map<int, TTF_Font*> main_; // by pixel size; null when it does not open
  TTF_Font* emoji_ = nullptr;
  std::unordered_map<std::uint64_t, float> advances_; // pixels, per code point and pixel size
};

} // namespace eng::gl
