/*
 * Measures characters and line heights with the renderer's own size rounding and advance rule, so
 * that measured and drawn text agree. Fonts are opened per pixel size on first need, and each
 * advance is kept by character and rounded size.
 */
#include "engine/render/gl/TtfTextMeasurer.h"

#include <SDL_ttf.h>

namespace eng::gl {

TtfTextMeasurer::TtfTextMeasurer(const FontFiles& files) : mainFile_(files.main) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) return;
  emoji_ = TTF_OpenFont(files.emoji.c_str(), TextRenderer::kEmojiOpenSize);
}

TtfTextMeasurer::~TtfTextMeasurer() {
  for (auto& [px, font] : main_)
    if (font) TTF_CloseFont(font);
  if (emoji_) TTF_CloseFont(emoji_);
  // Quits only after the fonts are closed, and only if TTF_Init succeeded, since SDL_ttf counts
  // the two against each other.
  if (ttf_) TTF_Quit();
}

TTF_Font* TtfTextMeasurer::MainFont(int px) {
  if (!ttf_) return nullptr;
  auto it = main_.find(px);
  // A failed open is kept as null and not tried again.
  if (it == main_.end()) it = main_.emplace(px, TTF_OpenFont(mainFile_.c_str(), px)).first;
  return it->second;
}

float TtfTextMeasurer::Advance(char32_t cp, float fontSize, bool) {
  // Bold advances as regular, as the renderer lays bold out.
  const int px = TextRenderer::PixelSize(fontSize);
  // PixelSize gives at most 512, which fits the low 10 bits, so keys cannot collide: 'A' (65) at
  // 36 px gives 65 * 1024 + 36 = 66596.
  const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 10) | static_cast<std::uint64_t>(px);
  auto it = advances_.find(key);
  if (it == advances_.end()) {
    // The font the renderer draws it in: the main font, else the emoji font.
    TTF_Font* main = MainFont(px);
    // Stands only when the main font is not open and the emoji font lacks the character: 18 at 36
    // px.
    float advance = 0.5f * static_cast<float>(px);
    if (emoji_ && !(main && TTF_GlyphIsProvided32(main, cp)) && TTF_GlyphIsProvided32(emoji_, cp))
      advance = TextRenderer::Advance(emoji_, TextRenderer::kEmojiOpenSize, cp, px);
    else if (main) advance = TextRenderer::Advance(main, px, cp, px);
    else if (cp == 0xFE0F || cp == 0x200D) advance = 0; // joins an emoji sequence
    it = advances_.emplace(key, advance).first;
  }
  return it->second;
}

float TtfTextMeasurer::LineHeight(float fontSize) {
  const int px = TextRenderer::PixelSize(fontSize);
  TTF_Font* main = MainFont(px);
  if (!main) return static_cast<float>(px) * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(main));
}

} // namespace eng::gl
