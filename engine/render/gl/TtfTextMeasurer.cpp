#include "engine/render/gl/TtfTextMeasurer.h"

#include <SDL_ttf.h>

namespace eng::gl {

TtfTextMeasurer::TtfTextMeasurer(const FontFiles& files) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) return;
  main_ = TTF_OpenFont(files.main.c_str(), kMeasureSize);
  emoji_ = TTF_OpenFont(files.emoji.c_str(), TextRenderer::kEmojiOpenSize);
}

TtfTextMeasurer::~TtfTextMeasurer() {
  if (main_) TTF_CloseFont(main_);
  if (emoji_) TTF_CloseFont(emoji_);
  if (ttf_) TTF_Quit();
}

float TtfTextMeasurer::Advance(char32_t cp, float fontSize, bool bold) {
  const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 1) | (bold ? 1 : 0);
  auto it = advances_.find(key);
  if (it == advances_.end()) {
    float perPixel = 0.5f;
    int advance = 0;
    if (main_ && TTF_GlyphIsProvided32(main_, cp)) {
      // Synthetic bold widens each glyph's reported advance by its outline,
      // but a bold run is drawn only a few pixels wider in all: measuring
      // with the regular advances keeps bold labels centred where drawn.
      TTF_SetFontStyle(main_, TTF_STYLE_NORMAL);
      if (TTF_GlyphMetrics32(main_, cp, nullptr, nullptr, nullptr, nullptr, &advance) == 0)
        perPixel = static_cast<float>(advance) / kMeasureSize;
    } else if (emoji_ && TTF_GlyphIsProvided32(emoji_, cp)) {
      if (TTF_GlyphMetrics32(emoji_, cp, nullptr, nullptr, nullptr, nullptr, &advance) == 0)
        perPixel = static_cast<float>(advance) / TextRenderer::kEmojiOpenSize;
    } else if (cp == 0xFE0F || cp == 0x200D) {
      perPixel = 0; // joins an emoji sequence
    }
    it = advances_.emplace(key, perPixel).first;
  }
  return it->second * fontSize;
}

float TtfTextMeasurer::LineHeight(float fontSize) {
  if (!main_) return fontSize * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(main_)) / kMeasureSize * fontSize;
}

} // namespace eng::gl
