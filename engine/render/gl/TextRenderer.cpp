#include "engine/render/gl/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/render/gl/PictureScaling.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace eng::gl {

struct TextRenderer::Segment {
  std::string text;
  int font = 0; // 0 main, 1 emoji
  bool bold = false;
  std::optional<Color> color;
  int codepoints = 0;
  bool SameStyle(const Segment& o) const { return font == o.font && bold == o.bold && color == o.color; }
};

namespace {

constexpr int kMain = 0, kEmoji = 1;

// Parts of an emoji sequence that stay with the character before them.
bool JoinsPrevious(char32_t cp) {
  return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) || cp == 0x20E3 ||
      (cp >= 0xE0020 && cp <= 0xE007F);
}

// Scripts written without spaces may wrap between any two characters.
bool BreaksAnywhere(char32_t cp) { return cp >= 0x2E80; }

std::string Key(int font, int px, bool bold, std::string_view text) {
  return fmt::format("{}|{}|{}|{}", font, px, bold ? 1 : 0, text);
}

// An emoji bitmap (drawn at the emoji font's one size) scaled to `px`; frees the bitmap.
SDL_Surface* AtPixelSize(SDL_Surface* bitmap, int px) {
  const float scale = static_cast<float>(px) / static_cast<float>(TextRenderer::kEmojiOpenSize);
  const glm::ivec2 size{std::max(1L, std::lround(static_cast<float>(bitmap->w) * scale)),
                        std::max(1L, std::lround(static_cast<float>(bitmap->h) * scale))};
  SDL_Surface* scaled = ScaledPicture(bitmap, size);
  SDL_FreeSurface(bitmap);
  return scaled;
}

// The part of a rendered run that holds ink, with one clear pixel around
// it (so filtered drawing still fades out at the edge); `offset` is where
// it sat in the run. Every pixel drawn costs a software rasteriser the
// same, seen or not, and a run's surface is a whole line high and holds
// its trailing spaces: the ink is often half of it or less. Null when the
// run holds no ink at all.
SDL_Surface* InkOnly(SDL_Surface* run, glm::ivec2& offset) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(run);
  if (!rgba) return nullptr;
  glm::ivec2 lo{rgba->w, rgba->h}, hi{-1, -1};
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      if (row[x * 4 + 3] != 0) lo = glm::min(lo, glm::ivec2(x, y)), hi = glm::max(hi, glm::ivec2(x, y));
  }
  SDL_UnlockSurface(rgba);
  if (hi.x < 0) {
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  lo = glm::max(lo - 1, glm::ivec2(0));
  hi = glm::min(hi + 1, glm::ivec2(rgba->w - 1, rgba->h - 1));
  offset = lo;
  if (lo == glm::ivec2(0) && hi == glm::ivec2(rgba->w - 1, rgba->h - 1)) return rgba;
  SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormat(0, hi.x - lo.x + 1, hi.y - lo.y + 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (ink) {
    SDL_Rect from{lo.x, lo.y, ink->w, ink->h};
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rgba, &from, ink, nullptr);
  }
  SDL_FreeSurface(rgba);
  return ink;
}

} // namespace

TextRenderer::TextRenderer(FontFiles files) : files_(std::move(files)) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf does not start: ") + TTF_GetError());
    return;
  }
  ttfInit_ = true;
  mainOk_ = MainFont(36) != nullptr;
  atlas_ = std::make_unique<GlyphAtlas>();
  emojiFont_ = TTF_OpenFont(files_.emoji.c_str(), kEmojiOpenSize);
  if (!emojiFont_) Log::Error(fmt::format("Cannot open the emoji font '{}': {}", files_.emoji, TTF_GetError()));
}

TextRenderer::~TextRenderer() {
  runs_.clear();
  layouts_.clear();
  for (auto& [px, font] : mainFonts_)
    if (font) TTF_CloseFont(font);
  if (emojiFont_) TTF_CloseFont(emojiFont_);
  if (ttfInit_) TTF_Quit();
}

TTF_Font* TextRenderer::MainFont(int px) {
  if (!ttfInit_) return nullptr;
  auto it = mainFonts_.find(px);
  if (it != mainFonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(files_.main.c_str(), px);
  if (!font && mainFonts_.empty())
    Log::Error(fmt::format("Cannot open the text font '{}': {}", files_.main, TTF_GetError()));
  if (!font && !mainFonts_.empty()) return nullptr; // already reported
  mainFonts_.emplace(px, font);
  return font;
}

int TextRenderer::FontOf(char32_t cp) {
  TTF_Font* main = MainFont(36);
  if (main && TTF_GlyphIsProvided32(main, cp)) return kMain;
  if (emojiFont_ && TTF_GlyphIsProvided32(emojiFont_, cp)) return kEmoji;
  return kMain;
}

float TextRenderer::Advance(TTF_Font* font, int openPx, char32_t cp, int px) {
  if (!font || cp == 0xFE0F || cp == 0x200D) return 0;
  // Bold advances as regular: synthetic bold draws a run only a pixel or
  // two wider in all, and a name split into single characters (as CJK is,
  // to wrap anywhere) would grow into the space after it.
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  int advance = 0;
  if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0;
  return static_cast<float>(advance) * static_cast<float>(px) / static_cast<float>(openPx);
}

float TextRenderer::SegmentWidth(const Segment& s, int px) {
  TTF_Font* font = s.font == kEmoji ? emojiFont_ : MainFont(px);
  const int openPx = s.font == kEmoji ? kEmojiOpenSize : px;
  float width = 0;
  for (char32_t cp : DecodeUtf8(s.text)) width += Advance(font, openPx, cp, px);
  return width;
}

const TextRenderer::RunEntry* TextRenderer::Run(const Segment& s, int px, std::vector<RunEntry*>& used) {
  std::string key = Key(s.font, px, s.bold, s.text);
  auto it = runs_.find(key);
  if (it == runs_.end()) {
    TTF_Font* font = s.font == kEmoji ? emojiFont_ : MainFont(px);
    RunEntry entry;
    if (font && atlas_ && !atlasResetPending_) {
      TTF_SetFontStyle(font, s.font == kMain && s.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.text.c_str(), SDL_Color{255, 255, 255, 255})) {
        // Emoji come as big colour bitmaps: kept at the size they are drawn.
        if (s.font == kEmoji) surface = AtPixelSize(surface, px);
        if (surface) entry.full = {surface->w, surface->h};
        if (surface) surface = InkOnly(surface, entry.offset);
        if (surface) entry.rect = atlas_->Add(surface);
        SDL_FreeSurface(surface);
        ++renderedRuns_;
      }
      if (atlas_->full()) {
        atlasResetPending_ = true;
        return nullptr; // not cached: drawn again after the wipe
      }
    }
    it = runs_.emplace(std::move(key), entry).first;
  }
  it->second.lastUsed = frame_;
  used.push_back(&it->second);
  return it->second.rect.z > 0 ? &it->second : nullptr;
}

int TextRenderer::PixelSize(float size) {
  return std::clamp(static_cast<int>(std::lround(std::isfinite(size) ? size : 1.0f)), 1, 512);
}

TextLayout TextRenderer::Build(std::string_view richText, const TextStyle& style, std::vector<RunEntry*>* used) {
  const bool render = used != nullptr;
  TextLayout layout;
  const int px = PixelSize(style.pixelSize);
  TTF_Font* main = MainFont(px);
  if (!main) return layout;
  const float fontHeight = static_cast<float>(TTF_FontHeight(main));
  layout.lineHeight = static_cast<float>(TTF_FontLineSkip(main)) * std::max(style.lineSpacing, 0.01f);
  const bool perCharacter = style.letterSpacing != 0;
  const float wrapWidth = style.wrap ? style.wrapWidth : 0;

  // 1. Tokens: words with their trailing spaces, single CJK characters,
  //    emoji sequences and line breaks; each a list of styled segments.
  using Token = std::vector<Segment>;
  std::vector<Token> tokens;
  std::vector<bool> newline;
  auto startToken = [&](bool isBreak) {
    tokens.emplace_back();
    newline.push_back(isBreak);
  };
  startToken(false);
  bool afterSpace = false;
  int lastFont = kMain;
  for (const RichTextRun& span : RichText::Parse(richText)) {
    const std::optional<Color> spanColor = span.hasColor ? std::optional<Color>(span.color) : std::nullopt;
    for (char32_t cp : DecodeUtf8(span.text)) {
      if (cp == '\r') continue;
      if (cp == '\n') {
        startToken(true);
        startToken(false);
        afterSpace = false;
        continue;
      }
      const bool joins = JoinsPrevious(cp) ||
          (!tokens.back().empty() && !tokens.back().back().text.empty() &&
           tokens.back().back().text.ends_with("\u200D"));
      const int font = joins ? lastFont : FontOf(cp);
      if (!joins && (afterSpace || BreaksAnywhere(cp) || perCharacter) && cp != ' ' && !tokens.back().empty())
        startToken(false);
      afterSpace = cp == ' ';
      Segment piece{{}, font, span.bold && font == kMain, spanColor, 1};
      AppendUtf8(piece.text, cp);
      Token& token = tokens.back();
      if (!token.empty() && token.back().SameStyle(piece) && !perCharacter) {
        token.back().text += piece.text;
        ++token.back().codepoints;
      } else {
        token.push_back(std::move(piece));
      }
      lastFont = font;
    }
  }

  // 2. Lines: place tokens greedily, wrapping before a token that would
  //    pass the wrap width (its trailing spaces may hang over).
  auto widthOf = [&](const Segment& s) {
    return SegmentWidth(s, px) + style.letterSpacing * static_cast<float>(s.codepoints);
  };
  int line = 0;
  float x = 0, trailing = 0;
  auto endLine = [&] {
    layout.lineWidths.push_back(std::max(0.0f, x - trailing));
    layout.size.x = std::max(layout.size.x, layout.lineWidths.back());
    ++line;
    x = trailing = 0;
  };
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    if (newline[t]) {
      endLine();
      continue;
    }
    const Token& token = tokens[t];
    if (token.empty()) continue;
    float width = 0;
    std::vector<float> widths;
    for (const Segment& s : token) widths.push_back(widthOf(s)), width += widths.back();
    // Spaces at the token's end do not count against the wrap width.
    float spaces = 0;
    if (const std::string& last = token.back().text; last.ends_with(' ')) {
      const std::size_t n = last.size() - last.find_last_not_of(' ') - 1; // all of it when only spaces
      Segment space{std::string(n, ' '), token.back().font, token.back().bold, {}, 0};
      spaces = SegmentWidth(space, px) + style.letterSpacing * static_cast<float>(space.text.size());
    }
    if (wrapWidth > 0 && x > 0 && x + width - spaces > wrapWidth) endLine();
    for (std::size_t i = 0; i < token.size(); ++i) {
      const Segment& s = token[i];
      TextQuad quad;
      quad.line = line;
      quad.color = s.color;
      quad.emoji = s.font == kEmoji;
      const RunEntry* run = render && s.text.find_first_not_of(' ') != std::string::npos ? Run(s, px, *used) : nullptr;
      float h = fontHeight;
      if (run) {
        const glm::vec2 pixels{static_cast<float>(run->rect.z), static_cast<float>(run->rect.w)};
        quad.texture = &atlas_->texture();
        quad.uv0 = atlas_->Uv({run->rect.x, run->rect.y});
        quad.uv1 = atlas_->Uv({run->rect.x + run->rect.z, run->rect.y + run->rect.w});
        h = static_cast<float>(run->full.y);
        quad.size = pixels;
      }
      quad.position = {x, static_cast<float>(line) * layout.lineHeight + (fontHeight - h) * 0.5f};
      if (run) quad.position += glm::vec2(run->offset);
      if (quad.texture) layout.quads.push_back(quad);
      x += widths[i];
    }
    trailing = spaces;
  }
  endLine();
  layout.size.y = static_cast<float>(line - 1) * layout.lineHeight + fontHeight;
  return layout;
}

const TextLayout& TextRenderer::Layout(std::string_view richText, const TextStyle& style) {
  std::string key = fmt::format("{}|{}|{}|{:.1f}|{:.2f}|{:.2f}|", std::lround(style.pixelSize), style.bold, style.wrap,
                                style.wrapWidth, style.letterSpacing, style.lineSpacing);
  key += richText;
  auto it = layouts_.find(key);
  if (it == layouts_.end()) {
    std::string text(richText);
    if (style.bold) text = "<b>" + text + "</b>";
    LayoutEntry entry;
    entry.layout = Build(text, style, &entry.runs);
    it = layouts_.emplace(std::move(key), std::move(entry)).first;
  }
  // A layout in use keeps its run textures alive.
  it->second.lastUsed = frame_;
  for (RunEntry* run : it->second.runs) run->lastUsed = frame_;
  return it->second.layout;
}

glm::vec2 TextRenderer::Measure(std::string_view richText, const TextStyle& style) {
  std::string text(richText);
  if (style.bold) text = "<b>" + text + "</b>";
  return Build(text, style, nullptr).size;
}

void TextRenderer::EndFrame() {
  ++frame_;
  const std::int64_t cutoff = frame_ - kKeepFrames;
  if (atlasResetPending_) {
    layouts_.clear();
    runs_.clear();
    atlas_->Reset();
    atlasResetPending_ = false;
    return;
  }
  // Runs stay in the atlas until it fills; layouts go when unused.
  std::erase_if(layouts_, [cutoff](const auto& entry) { return entry.second.lastUsed < cutoff; });
}

} // namespace eng::gl
