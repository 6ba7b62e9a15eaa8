#pragma once
// Draws UI canvases from their draw lists: tinted pictures, plain quads,
// render textures and text, back to front, with scissor clipping for masks
// and scroll views. Quads are batched per texture and clip rectangle into
// one vertex stream per canvas. The canvas's reference rectangle maps onto
// the whole viewport. A batch draws with up to eight textures at once (each
// quad names its unit), and all text comes from one glyph atlas, so a busy
// canvas takes a handful of draw calls. Small pictures (up to 512 pixels a
// side) join the text in that atlas, so most canvases draw from one texture.
//
// Quads are gathered first and then packed into batches: a run of quads
// that do not overlap one another can draw in any order without changing
// a pixel, so within such a run each quad joins the first batch that
// takes it, and a canvas of pictures, plain quads and text in rows takes a
// few batches however they alternate. On a software rasteriser plain
// quads (no picture) draw with a program that reads no texture, at about a
// third of the cost of a textured pixel: dimmed screens, cards and bars
// are the largest areas a pop-up covers.
//
// Quads that land on whole pixels with one texel per pixel (all text, and
// upright pictures at the size they are drawn) sample without filtering,
// which a software rasteriser does much faster and which looks the same. A
// picture drawn at the same size two frames running gets a copy scaled to
// that size in the atlas, so it draws that way too, and looks sharper than
// the filtered original (a scale animation keeps drawing the original).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/ui/UiDrawList.h"

namespace eng {
class Assets;
}

namespace eng::gl {

class TextureCache;
class ProgramBinaries;
class TextRenderer;
struct TextQuad;

class UiRenderer {
public:
  // Finds the colour texture of a render texture by name (null when none).
  using RenderTextureLookup = std::function<const GlTexture*(std::string_view name)>;

  UiRenderer(TextureCache& textures, TextRenderer& text, RenderTextureLookup renderTextures, Assets& assets,
             ProgramBinaries* binaries = nullptr);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // One texture a batch (a software rasteriser runs the several-texture
  // program's unit switch for every pixel, at the cost of all its texture
  // reads, so more and plainer draw calls cost it less); off by default.
  void SetOneTexturePerBatch(bool on) { unitsPerBatch_ = on ? 1 : kUnits; }
  // Plain quads in batches of their own, drawn without a texture read
  // (worth it where pixels cost more than draw calls); off by default, when
  // they join any batch and read a white texel.
  void SetPlainBatches(bool on) { plainBatches_ = on; }

  // Every program it draws with, for the renderer to prepare ahead of play.
  std::vector<GlShader*> programs() { return {&single_, &shader_, &plain_}; }

  // Screen-space canvas over a viewport of `viewport` pixels.
  void Draw(const UiCanvasDraw& canvas, glm::ivec2 viewport);
  // World-space canvas seen through `viewProjection`.
  void DrawInWorld(const UiCanvasDraw& canvas, const glm::mat4& viewProjection, glm::ivec2 viewport);

  // Lays a premultiplied picture of the viewport's size over `pixels`
  // (x, y, w, h from the bottom left): a kept canvas, in one pass.
  void Composite(GLuint texture, glm::ivec4 pixels, glm::ivec2 viewport);
  // What the last Draw() covered: the sum of its quads' areas and their
  // bounds (x, y, w, h from the bottom left), in viewport pixels.
  double coveredPixels() const { return coveredPixels_; }
  glm::ivec4 bounds() const { return bounds_; }

  int drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }
  // The picture sizes ("sprite@WxH") the last Draw() asked for; a canvas
  // laid over from its kept picture hands them back with KeepSizes, so
  // they still count as steady when it is next drawn.
  const std::vector<std::string>& drawnSizes() const { return drawnSizes_; }
  void KeepSizes(const std::vector<std::string>& sizes);
  // After the frame's canvases: sizes seen this frame become the ones seen before.
  void EndFrame();

private:
  static constexpr int kUnits = 8; // textures one draw call can use
  // Exact: one texel per pixel, sampled without filtering. Any: a plain
  // quad, white either way, so it joins a batch of either kind.
  enum class Sampling : std::uint8_t { Filtered, Exact, Any };
  struct UiVertex {
    float x, y, u, v, r, g, b, a, unit;
  };
  struct Batch {
    std::array<GLuint, kUnits> textures;
    int textureCount; // 0: plain quads, drawn without a texture
    bool clipped;
    Sampling sampling;
    glm::ivec4 scissor; // x, y, w, h in GL pixels (origin bottom-left)
    GLsizei first, count;
  };
  struct Quad {
    std::array<UiVertex, 4> corners;
    GLuint texture;
    Sampling sampling;
    bool clipped;
    glm::ivec4 scissor;
    glm::vec2 lo, hi; // bounds of the corners, in canvas units
  };
  // Quads that may draw in any order among themselves before a run ends.
  static constexpr std::size_t kMaxRun = 64;

  void Build(const UiCanvasDraw& canvas, float pixelScale, glm::ivec2 viewport);
  void AddImage(const UiDrawItem& item);
  void AddText(const UiDrawItem& item, float pixelScale);
  void AddRuns(const UiDrawItem& item, float pixelScale);
  void AddGlyphs(const UiDrawItem& item, const TextQuad& quad, glm::vec2 origin, float pixelScale, const Color& base);
  void AddQuad(const UiDrawItem& item, GLuint texture, UiRect rect, glm::vec2 uv0, glm::vec2 uv1, const Color& color,
               Sampling sampling = Sampling::Filtered);
  // Draws an upright, whole atlas picture on whole pixels, one texel each,
  // from a copy at the drawn size when it has been that size before;
  // false when it has to be filtered.
  bool AddExactImage(const UiDrawItem& item, const std::string& sprite, UiRect rect);
  // Sorts the gathered quads into batches and their vertices into one stream.
  void Pack();
  // The unit of `quad`'s texture in `batch` (taking a free one), or -1 when it cannot join.
  int Join(Batch& batch, const Quad& quad) const;
  void Flush(const glm::mat4& projection, bool premultiplied = false);
  void Cover(const glm::vec2 (&corners)[4], bool clipped, glm::ivec4 scissor);
  // A picture's place in the shared atlas (x, y, w, h pixels); w = 0 when it
  // is drawn from its own texture instead (too big, tiled, or atlas full).
  glm::ivec4 AtlasPlace(const std::string& sprite, glm::ivec2 scaledTo = {0, 0});
  glm::ivec4 WhitePlace();

  TextureCache& textures_;
  Assets& assets_;
  TextRenderer& text_;
  RenderTextureLookup renderTextures_;
  GlShader shader_, single_, plain_; // several textures a batch; one texture; none
  GlTexture white_;
  std::unordered_map<std::string, glm::ivec4> placed_; // sprites in the atlas, this generation
  glm::ivec4 whitePlace_{0, 0, 0, 0};
  std::unordered_set<std::string> sizesNow_, sizesBefore_; // "sprite@WxH" drawn this frame, last frame
  std::vector<std::string> drawnSizes_;                    // by the last Draw()
  GLuint exactSampler_ = 0;
  int generation_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t vboCapacity_ = 0, iboQuads_ = 0;
  std::vector<Quad> quads_; // gathered by the last Build or Composite
  std::vector<UiVertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<std::vector<std::uint32_t>> batchQuads_; // while packing: each batch's quads
  std::vector<int> units_;                             // and each quad's texture unit
  glm::vec2 canvasToPixels_{1, 1};
  glm::ivec2 viewport_{1, 1};
  bool worldScissor_ = false;
  double coveredPixels_ = 0;
  glm::vec2 coverMin_{0}, coverMax_{0};
  glm::ivec4 bounds_{0, 0, 0, 0};
  int drawCalls_ = 0;
  int unitsPerBatch_ = kUnits;
  bool plainBatches_ = false;
};

} // namespace eng::gl
