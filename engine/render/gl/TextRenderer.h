#pragma once
// Text for the UI with SDL_ttf: rich-text spans, line breaks and word wrap,
// CJK in the main font (wqy) and colour emoji from the emoji font, each
// character going to the font that has its glyph.
//
// Rendering a run with SDL_ttf is slow, so rendered runs are cached in one
// glyph atlas keyed by font, pixel size, style and text, and whole layouts
// by their inputs; layouts unused for a few seconds of frames are dropped,
// and when the atlas is full everything is wiped at the end of the frame
// and rebuilt as it is drawn again.
// Glyphs are rendered white and tinted when drawn, so colour is not part
// of the key. The emoji font only opens at 109 px (128-pixel glyphs): its
// runs are scaled to the text size. A font that cannot be opened logs one
// error; text in it then draws nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlyphAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::gl {

struct FontFiles {
  std::string main = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

struct TextStyle {
  float pixelSize = 36; ///< Font size in screen pixels. [1, 512]
  bool bold = false;
  bool wrap = true;
  float wrapWidth = 0;     ///< Screen pixels; <= 0 never wraps.
  float letterSpacing = 0; ///< Extra screen pixels after each character.
  float lineSpacing = 1;   ///< Multiple of the font's line height. [> 0]
};

// One textured piece of a laid-out text, in pixels from the block's top-left.
struct TextQuad {
  const GlTexture* texture = nullptr; // the glyph atlas
  glm::vec2 uv0{0, 0}, uv1{1, 1};     // the run's place in it
  glm::vec2 position{0, 0};
  glm::vec2 size{0, 0};
  std::optional<Color> color; // from a colour tag; none: the element's colour
  bool emoji = false;         // drawn untinted (keeps only the alpha)
  int line = 0;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  std::vector<float> lineWidths; // pixels, trailing spaces excluded
  glm::vec2 size{0, 0};          // pixels of the whole block
  float lineHeight = 0;
};

class TextRenderer {
public:
  static constexpr int kEmojiOpenSize = 109;
  static constexpr std::int64_t kKeepFrames = 300; // unused entries live this long

  explicit TextRenderer(FontFiles files = {});
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The whole pixel size text of `size` pixels is drawn at; the UI's
  // measurer measures at it too (TtfTextMeasurer).
  static int PixelSize(float size);
  // How far a character drawn `px` pixels high in `font` (opened at
  // `openPx`) moves the pen: the glyph's hinted advance, scaled when the font
  // opens at another size (the emoji font); 0 for an emoji joiner or
  // variation selector, or a font that cannot say. The one measure of text:
  // the renderer places its words by it and the UI measures with it, so a
  // glyph's ink past its advance never pushes what follows.
  static float Advance(TTF_Font* font, int openPx, char32_t cp, int px);

  bool ready() const { return mainOk_; }
  // The laid-out text; valid until the next EndFrame.
  const TextLayout& Layout(std::string_view richText, const TextStyle& style);
  // Size in pixels without rendering any glyph.
  glm::vec2 Measure(std::string_view richText, const TextStyle& style);
  // Ages the caches and drops what was not used lately.
  void EndFrame();

  // The atlas is shared with UI pictures; a user that finds it full asks for
  // the wipe, done at the end of the frame, and watches the generation.
  GlyphAtlas* atlas() { return atlas_.get(); }
  void RequestAtlasReset() { atlasResetPending_ = true; }
  int atlasGeneration() const { return atlas_ ? atlas_->resets() : 0; }

  std::size_t cachedRuns() const { return runs_.size(); }
  int atlasResets() const { return atlas_ ? atlas_->resets() : 0; }
  std::size_t cachedLayouts() const { return layouts_.size(); }
  std::int64_t renderedRuns() const { return renderedRuns_; }

private:
  struct Segment;
  struct RunEntry {
    glm::ivec4 rect{0, 0, 0, 0}; // pixels in the atlas; w = 0 when nothing to draw
    glm::ivec2 offset{0, 0};     // where they sit in the run as rendered (trimmed to the ink)
    glm::ivec2 full{0, 0};       // the run's size as rendered
    std::int64_t lastUsed = 0;
  };
  struct LayoutEntry {
    TextLayout layout;
    std::vector<RunEntry*> runs; // the runs it draws (map nodes do not move)
    std::int64_t lastUsed = 0;
  };

  TTF_Font* MainFont(int pixelSize);
  int FontOf(char32_t cp);
  float SegmentWidth(const Segment& s, int px);
  const RunEntry* Run(const Segment& s, int px, std::vector<RunEntry*>& used);
  // Measures only when `used` is null; else renders runs and lists them there.
  TextLayout Build(std::string_view richText, const TextStyle& style, std::vector<RunEntry*>* used);

  FontFiles files_;
  bool ttfInit_ = false, mainOk_ = false;
  std::unordered_map<int, TTF_Font*> mainFonts_;
  TTF_Font* emojiFont_ = nullptr;
  std::unique_ptr<GlyphAtlas> atlas_;
  bool atlasResetPending_ = false; // full: wiped with every cache at the end of the frame
  std::unordered_map<std::string, RunEntry> runs_;
  std::unordered_map<std::string, LayoutEntry> layouts_;
  std::int64_t frame_ = 0, renderedRuns_ = 0;
};

} // namespace eng::gl
