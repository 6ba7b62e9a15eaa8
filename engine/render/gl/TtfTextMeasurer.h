#pragma once
// The UI's text measurement with the real fonts, so what the UI wraps and
// sizes matches what the renderer draws. Each character is measured in the
// font that has its glyph (the main font, else the emoji font), at one
// measuring size and scaled, and cached. Owns its own fonts: it may outlive
// the renderer. Without fonts it falls back to a plain 0.5 em advance.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/gl/TextRenderer.h"
#include "engine/ui/TextMeasurer.h"

namespace eng::gl {

class TtfTextMeasurer : public TextMeasurer {
public:
  static constexpr int kMeasureSize = 64; // pixels the fonts are opened at

  explicit TtfTextMeasurer(const FontFiles& files = {});
  ~TtfTextMeasurer() override;
  TtfTextMeasurer(const TtfTextMeasurer&) = delete;
  TtfTextMeasurer& operator=(const TtfTextMeasurer&) = delete;

  float Advance(char32_t codePoint, float fontSize, bool bold) override;
  float LineHeight(float fontSize) override;

private:
  bool ttf_ = false;
  TTF_Font* main_ = nullptr;
  TTF_Font* emoji_ = nullptr;
  std::unordered_map<std::uint64_t, float> advances_; // per code point and boldness, per pixel of size
};

} // namespace eng::gl
