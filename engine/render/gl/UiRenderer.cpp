/*
 * Turns a canvas's list of draw items into textured triangles and draws them with OpenGL ES,
 * either flat over the viewport or through a world matrix. Build walks the items, the Add
 * functions turn each into quads in canvas units, Pack groups the quads into batches without
 * changing what ends up on top, and Flush uploads the vertices and issues one draw call per batch.
 * The quad, vertex and batch lists are members reused by each draw, so a draw must finish before
 * the next begins. Pictures share the text renderer's atlas, and their places there hold for one
 * atlas generation. EndFrame has to run once per frame for scaled copies to appear.
 */
#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Assets.h"
#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/PictureScaling.h"
#include "engine/render/gl/TextRenderer.h"
#include "engine/render/gl/TextureCache.h"

namespace eng::gl {
namespace {

// The unit travels as a float because it shares one all-float vertex. Adding 0.5 before the cast
// rounds it, so 2.9999 still becomes 3, and flat keeps it from being interpolated across the
// triangle.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aUnit;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vUnit;
void main() {
  vUv = aUv;
  vColor = aColor;
  vUnit = int(aUnit + 0.5);
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Reads unit 0 alone, which is where the only texture of a one-texture batch sits. The sampler
// array is declared as in the larger program, so Flush can set the same uniforms on both.
const char* kSingleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTextures[8];
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTextures[0], vUv) * vColor; }
)";

// Plain quads: the colour alone, no texture read.
const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The switch is needed because GLSL ES 3.00 allows a sampler array to be indexed by constant
// expressions only, not by vUnit.
const char* kFragment = R"(#version 300 es
precision mediump float;
// Several pictures per draw call: each quad names its texture unit.
uniform sampler2D uTextures[8];
in vec2 vUv;
in vec4 vColor;
flat in int vUnit;
out vec4 fragColor;
void main() {
  vec4 t;
  switch (vUnit) {
    case 0: t = texture(uTextures[0], vUv); break;
    case 1: t = texture(uTextures[1], vUv); break;
    case 2: t = texture(uTextures[2], vUv); break;
    case 3: t = texture(uTextures[3], vUv); break;
    case 4: t = texture(uTextures[4], vUv); break;
    case 5: t = texture(uTextures[5], vUv); break;
    case 6: t = texture(uTextures[6], vUv); break;
    default: t = texture(uTextures[7], vUv); break;
  }
  fragColor = t * vColor;
}
)";

// One white texel: multiplied by the vertex colour it gives the plain colour, so quads without a
// picture can go through the textured programs.
constexpr unsigned char kWhite[4] = {255, 255, 255, 255};

// For example "a.png" at 64 by 32 gives "a.png@64x32". The same key names the scaled copy in
// placed_ and the size in the sets that track steady sizes, so the two must stay in step.
std::string SizedKey(const std::string& sprite, glm::ivec2 size) {
  return sprite + "@" + std::to_string(size.x) + "x" + std::to_string(size.y);
}

// Whether two quads' bounds come within a hair of each other: apart, they
// cover no pixel in common, so either may draw first.
template <class Q> bool Overlap(const Q& a, const Q& b) {
  // In canvas units. Quads that merely touch count as overlapping: with a ending at x = 10 and b
  // starting at 10, 10 < 10 + 1/64 holds. This errs towards keeping the order.
  constexpr float kApart = 1.0f / 64;
  return a.lo.x < b.hi.x + kApart && b.lo.x < a.hi.x + kApart && a.lo.y < b.hi.y + kApart && b.lo.y < a.hi.y + kApart;
}

// With y running down, a positive angle turns clockwise on screen: (1, 0) turned by 90 degrees
// about the origin becomes (0, 1), which points down.
glm::vec2 Rotate(glm::vec2 p, glm::vec2 pivot, float cosA, float sinA) {
  const glm::vec2 d = p - pivot;
  return pivot + glm::vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
}

} // namespace

// Needs a current GL context. The vertex array object records the attribute layout and the index
// buffer here, so Flush gets both back by binding vao_.
UiRenderer::UiRenderer(TextureCache& textures, TextRenderer& text, RenderTextureLookup renderTextures, Assets& assets,
                       ProgramBinaries* binaries)
    : textures_(textures),
      assets_(assets),
      text_(text),
      renderTextures_(std::move(renderTextures)),
      shader_("ui", kVertex, kFragment, binaries),
      single_("ui-single", kVertex, kSingleFragment, binaries),
      plain_("ui-plain", kVertex, kPlainFragment, binaries),
      white_(GlTexture::FromRgba(kWhite, 1, 1)) {
  GL(glGenVertexArrays(1, &vao_));
  GL(glGenBuffers(1, &vbo_));
  GL(glGenBuffers(1, &ibo_));
  GL(glBindVertexArray(vao_));
  GL(glBindBuffer(GL_ARRAY_BUFFER, vbo_));
  GL(glEnableVertexAttribArray(0));
  // The offsets 0, 8, 16 and 32 follow the nine floats of UiVertex: position, texture coordinates,
  // colour, unit. A change to that struct has to be repeated here and in the vertex shader's
  // locations.
  GL(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0)));
  GL(glEnableVertexAttribArray(1));
  GL(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8)));
  GL(glEnableVertexAttribArray(2));
  GL(glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16)));
  GL(glEnableVertexAttribArray(3));
  GL(glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(32)));
  // The index buffer binding is part of the vertex array object, so it is made while vao_ is
  // bound, and vao_ is unbound before anything else can replace it.
  GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_));
  GL(glBindVertexArray(0));
  // A sampler object overrides the filter settings of whatever texture is bound to its unit. That
  // lets the one atlas texture be read filtered in one batch and unfiltered in the next.
  GL(glGenSamplers(1, &exactSampler_));
  GL(glSamplerParameteri(exactSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL(glSamplerParameteri(exactSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
  GL(glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  GL(glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
}

// The GL context must still be current here. Names that were never generated are 0 and are
// skipped.
UiRenderer::~UiRenderer() {
  if (exactSampler_) glDeleteSamplers(1, &exactSampler_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Text is laid out at its real pixel size, so its scale comes from the heights: a canvas 1080 high
// on a 720 pixel viewport gives 720 / 1080, and a 30 unit font is laid out at 20 pixels. The
// reference size is raised to at least 1 so an empty one cannot divide by zero.
void UiRenderer::Draw(const UiCanvasDraw& canvas, glm::ivec2 viewport) {
  const glm::vec2 ref = glm::max(canvas.referenceSize, glm::vec2(1));
  // Set before Build, since the Add functions read it, and cleared here because DrawInWorld leaves
  // it on.
  worldScissor_ = false;
  Build(canvas, static_cast<float>(viewport.y) / ref.y, viewport);
  Flush(glm::ortho(0.0f, ref.x, ref.y, 0.0f, -1.0f, 1.0f));
}

// Text is laid out at one pixel per canvas unit, as there is no fixed screen scale. The flip sends
// y to height - y, so 100 in a canvas 600 high becomes 500. Nothing is counted as covered, so
// coveredPixels() and bounds() are zero afterwards. The depth test stays as the caller set it.
void UiRenderer::DrawInWorld(const UiCanvasDraw& canvas, const glm::mat4& viewProjection, glm::ivec2 viewport) {
  // Drawn items are in canvas pixels from the top left, y down; the world
  // matrix takes canvas pixels from the bottom left, y up (as hit tests do).
  const glm::mat4 yUp =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, canvas.referenceSize.y, 0)), glm::vec3(1, -1, 1));
  worldScissor_ = true; // clip rectangles do not survive perspective: drawn unclipped
  Build(canvas, 1.0f, viewport);
  Flush(viewProjection * canvas.worldMatrix * yUp);
}

// Resets what the previous canvas left, gathers quads in item order, which is the back to front
// order Pack preserves, and then works out the covered bounds.
void UiRenderer::Build(const UiCanvasDraw& canvas, float pixelScale, glm::ivec2 viewport) {
  quads_.clear();
  drawnSizes_.clear();
  coveredPixels_ = 0;
  // The bounds start inside out, so the first covered quad sets both ends. If none is covered, hi
  // stays below lo and bounds_ becomes zero.
  coverMin_ = glm::vec2(viewport);
  coverMax_ = glm::vec2(0);
  viewport_ = viewport;
  canvasToPixels_ = glm::vec2(viewport) / glm::max(canvas.referenceSize, glm::vec2(1));
  for (const UiDrawItem& item : canvas.items) {
    if (item.color.a <= 0.001f) continue;
    if (item.kind == UiDrawItem::Kind::Text) AddText(item, pixelScale);
    else AddImage(item);
  }
  Pack();
  // Rounded outwards so partly covered pixels are included, then kept inside the viewport. On a
  // viewport 720 high, rows 100 to 300 from the top become y = 720 - 300 = 420 with height 200.
  const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor(coverMin_)), glm::ivec2(0), viewport);
  const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::ceil(coverMax_)), glm::ivec2(0), viewport);
  // Canvas pixels run down from the top; GL pixels up from the bottom.
  bounds_ = hi.x > lo.x && hi.y > lo.y ? glm::ivec4(lo.x, viewport.y - hi.y, hi.x - lo.x, hi.y - lo.y) : glm::ivec4(0);
}

// Adds the quad's upright bounding box in pixels, so a rotated quad counts for more than its own
// area and overlapping quads count once each. The area is not cut to the viewport; only the bounds
// are, later in Build.
void UiRenderer::Cover(const glm::vec2 (&corners)[4], bool clipped, glm::ivec4 scissor) {
  glm::vec2 lo = corners[0] * canvasToPixels_, hi = lo;
  for (const glm::vec2& c : corners) lo = glm::min(lo, c * canvasToPixels_), hi = glm::max(hi, c * canvasToPixels_);
  if (clipped) { // the scissor is in GL pixels from the bottom
    // Turns the scissor back to rows from the top: in a viewport 720 high, y = 420 with height 200
    // gives 720 - 420 - 200 = 100 as the top and 300 as the bottom.
    lo = glm::max(lo, glm::vec2(scissor.x, static_cast<float>(viewport_.y - scissor.y - scissor.w)));
    hi = glm::min(hi, glm::vec2(scissor.x + scissor.z, static_cast<float>(viewport_.y - scissor.y)));
  }
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  coveredPixels_ += static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y);
  coverMin_ = glm::min(coverMin_, lo);
  coverMax_ = glm::max(coverMax_, hi);
}

// Works in viewport pixels with y up, unlike the canvas paths. It replaces the gathered quads and
// batches but leaves coveredPixels_, bounds_ and drawnSizes_ from the last canvas. The depth test
// is off when it returns.
void UiRenderer::Composite(GLuint texture, glm::ivec4 pixels, glm::ivec2 viewport) {
  if (pixels.z <= 0 || pixels.w <= 0) return;
  const glm::vec2 lo(pixels.x, pixels.y), hi(pixels.x + pixels.z, pixels.y + pixels.w);
  const glm::vec2 size(viewport);
  const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  quads_.clear();
  Quad& q = quads_.emplace_back();
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 c = corners[i];
    // Dividing by the viewport size lines each screen pixel up with the same texel of the picture:
    // x = 640 of 1280 reads u = 0.5. This is why Exact sampling fits and why the picture must be
    // as large as the viewport.
    q.corners[static_cast<std::size_t>(i)] = {c.x, c.y, c.x / size.x, c.y / size.y, 1, 1, 1, 1, 0};
  }
  q.texture = texture;
  q.sampling = Sampling::Exact;
  q.clipped = false;
  q.scissor = {0, 0, 0, 0};
  q.lo = lo;
  q.hi = hi;
  Pack();
  GL(glDisable(GL_DEPTH_TEST));
  Flush(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f), true);
}

// Gives the white block that plain quads read, adding it when the current atlas generation has
// none. A width of 0 means it has no place, and the next call tries again.
glm::ivec4 UiRenderer::WhitePlace() {
  // A new generation makes the remembered places stale, so they are dropped before one is handed
  // out. Code that reads placed_ has to come through here first.
  if (generation_ != text_.atlasGeneration()) {
    generation_ = text_.atlasGeneration();
    placed_.clear();
    whitePlace_ = {0, 0, 0, 0};
  }
  if (whitePlace_.z == 0 && text_.atlas()) {
    // Four texels a side leave white all round the sampled area once AddImage moves the
    // coordinates in by half a texel.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (white) {
      SDL_FillRect(white, nullptr, 0xFFFFFFFF);
      whitePlace_ = text_.atlas()->Add(white);
      SDL_FreeSurface(white);
      if (text_.atlas()->full()) text_.RequestAtlasReset();
    }
  }
  return whitePlace_;
}

// Loads the picture, scales it if asked, and copies it into the atlas on first use. A zero place
// is remembered too, so a picture that is too big or does not load is not read from disk again for
// every draw.
glm::ivec4 UiRenderer::AtlasPlace(const std::string& sprite, glm::ivec2 scaledTo) {
  constexpr int kMaxSide = 512;
  WhitePlace(); // also drops places of an older atlas generation
  const bool scaled = scaledTo.x > 0 && scaledTo.y > 0;
  const std::string key = scaled ? SizedKey(sprite, scaledTo) : sprite;
  auto it = placed_.find(key);
  if (it != placed_.end()) return it->second;
  glm::ivec4 place{0, 0, 0, 0};
  GlyphAtlas* atlas = text_.atlas();
  if (atlas && !atlas->full()) {
    if (auto file = assets_.Resolve(sprite)) {
      SDL_Surface* loaded = IMG_Load(file->c_str());
      SDL_Surface* surface = loaded && scaled ? ScaledPicture(loaded, scaledTo) : loaded;
      // With scaling there are two surfaces and the loaded one is finished with, also when scaling
      // returned null. Without scaling both pointers are the same surface, which is freed once,
      // after the atlas has taken its pixels.
      if (surface != loaded) SDL_FreeSurface(loaded);
      if (surface) {
        if (surface->w <= kMaxSide && surface->h <= kMaxSide) place = atlas->Add(surface);
        SDL_FreeSurface(surface);
      }
    }
    if (atlas->full()) {
      text_.RequestAtlasReset();
      return place; // from its own texture until the wipe
    }
  }
  placed_.emplace(key, place);
  return place;
}

// Picks the texture and coordinates for one item: a render texture comes before a sprite, and an
// item with neither is a plain white quad tinted by its colour. Without an atlas, the plain quad
// uses the one-texel texture and counts as filtered.
void UiRenderer::AddImage(const UiDrawItem& item) {
  GLuint texture = white_.id();
  glm::vec2 uv0 = item.uvMin, uv1 = item.uvMax;
  UiRect rect = item.rect;
  glm::ivec2 size{0, 0};
  bool inAtlas = false;
  // Coordinates beyond 0 to 1 would run into neighbouring pictures in the atlas, so such an item
  // keeps its own texture.
  const bool tiled = glm::any(glm::lessThan(glm::min(uv0, uv1), glm::vec2(0))) ||
      glm::any(glm::greaterThan(glm::max(uv0, uv1), glm::vec2(1)));
  // Pictures that fit the shared atlas draw from it, between half-texel
  // insets so filtering never reaches the neighbours.
  auto fromAtlas = [&](glm::ivec4 place) {
    const GlyphAtlas& atlas = *text_.atlas();
    // For a 64 pixel picture at x = 100 in the atlas, u = 0 maps to texel 100.5 and u = 1 to 100.5
    // + 63 = 163.5, the centres of its first and last texels.
    const glm::vec2 lo = glm::vec2(place.x, place.y) + 0.5f, extent = glm::vec2(place.z, place.w) - 1.0f;
    texture = atlas.texture().id();
    uv0 = (lo + uv0 * extent) / static_cast<float>(atlas.size());
    uv1 = (lo + uv1 * extent) / static_cast<float>(atlas.size());
  };
  if (item.renderTexture.empty() && item.sprite.empty() && text_.atlas()) {
    const glm::ivec4 white = WhitePlace();
    if (white.z > 0) fromAtlas(white);
    return AddQuad(item, texture, rect, uv0, uv1, item.color, Sampling::Any); // white either way
  }
  if (!item.renderTexture.empty()) {
    const GlTexture* t = renderTextures_ ? renderTextures_(item.renderTexture) : nullptr;
    if (!t) return; // nothing rendered into it yet
    texture = t->id();
    size = t->size();
    uv0.y = 1 - item.uvMin.y; // render targets are stored bottom row first
    uv1.y = 1 - item.uvMax.y;
  } else if (!item.sprite.empty()) {
    // Fetched even when the atlas copy is drawn, because the aspect ratio below needs the
    // picture's own size.
    const GlTexture* t = textures_.Get(item.sprite);
    if (!t) return; // logged once by the cache
    size = t->size();
    const glm::ivec4 place = tiled ? glm::ivec4(0) : AtlasPlace(item.sprite);
    inAtlas = place.z > 0;
    if (inAtlas) fromAtlas(place);
    else texture = t->id();
  }
  if (item.preserveAspect && size.x > 0 && size.y > 0) {
    const glm::vec2 box = rect.max - rect.min;
    // The ratio of the part shown, not of the whole picture. A 200 by 100 picture has aspect 2: a
    // 300 by 100 box narrows it to 200 by 100, a 100 by 100 box flattens it to 100 by 50, centred
    // either way.
    const float aspect = static_cast<float>(size.x) * std::abs(item.uvMax.x - item.uvMin.x) /
        (static_cast<float>(size.y) * std::max(std::abs(item.uvMax.y - item.uvMin.y), 1e-6f));
    glm::vec2 fit = box;
    if (box.x / std::max(box.y, 1e-6f) > aspect) fit.x = box.y * aspect;
    else fit.y = box.x / aspect;
    const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    rect = {centre - fit * 0.5f, centre + fit * 0.5f};
  }
  // Comes after the aspect fit, as the final rectangle decides the pixel size. When it declines,
  // it has added no quad, so the filtered one follows.
  if (inAtlas && AddExactImage(item, item.sprite, rect)) return;
  AddQuad(item, texture, rect, uv0, uv1, item.color);
}

// World canvases have no pixel grid to land on, and a rotated, cropped or flipped picture does not
// map texel to pixel, so these are refused at once.
bool UiRenderer::AddExactImage(const UiDrawItem& item, const std::string& sprite, UiRect rect) {
  constexpr int kMaxSide = 512;
  if (worldScissor_ || item.rotationDegrees != 0 || item.uvMin != glm::vec2(0) || item.uvMax != glm::vec2(1))
    return false;
  // On whole pixels: each edge moves by less than half a pixel.
  const glm::vec2 lo = glm::round(rect.min * canvasToPixels_), hi = glm::round(rect.max * canvasToPixels_);
  // At a scale of 2/3, edges 10 and 73 fall on 6.67 and 48.67 and round to 7 and 49, so the
  // picture is 42 pixels wide.
  const glm::ivec2 pixels(hi - lo);
  if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > kMaxSide || pixels.y > kMaxSide) return false;
  glm::ivec4 place = AtlasPlace(sprite);
  // A picture already stored at the drawn size needs no copy. Otherwise the size is noted in the
  // first frame and the original is drawn filtered; EndFrame moves the note to sizesBefore_, and
  // the second frame makes the copy.
  if (place.z != pixels.x || place.w != pixels.y) {
    const std::string key = SizedKey(sprite, pixels);
    sizesNow_.insert(key);
    drawnSizes_.push_back(key);
    if (!sizesBefore_.contains(key)) return false; // a size in passing, as in a scale animation
    place = AtlasPlace(sprite, pixels);
  }
  if (place.z <= 0 || !text_.atlas()) return false;
  const GlyphAtlas& atlas = *text_.atlas();
  const auto side = static_cast<float>(atlas.size());
  // No half-texel inset here: with as many texels as pixels, pixel centres fall on texel centres,
  // and an inset would upset that. The rounded edges go back to canvas units because AddQuad
  // expects them.
  AddQuad(item, atlas.texture().id(), {lo / canvasToPixels_, hi / canvasToPixels_}, glm::vec2(place.x, place.y) / side,
          glm::vec2(place.x + place.z, place.y + place.w) / side, item.color, Sampling::Exact);
  return true;
}

// Has to be called before that frame's EndFrame, or the sizes miss the set they are meant for.
void UiRenderer::KeepSizes(const std::vector<std::string>& sizes) { sizesNow_.insert(sizes.begin(), sizes.end()); }

// Calling it twice in one frame would empty sizesBefore_, and resized pictures would fall back to
// filtered drawing for a frame.
void UiRenderer::EndFrame() {
  sizesBefore_.swap(sizesNow_);
  sizesNow_.clear();
}

// Layout runs in screen pixels, hence the scaling of each length; lineSpacing is passed on
// unscaled. AddGlyphs converts the result back to canvas units.
void UiRenderer::AddText(const UiDrawItem& item, float pixelScale) {
  if (!item.runs.empty()) return AddRuns(item, pixelScale);
  TextStyle style;
  style.pixelSize = item.fontSize * pixelScale;
  style.bold = item.bold;
  style.wrap = item.wrap;
  style.wrapWidth = (item.rect.max.x - item.rect.min.x) * pixelScale;
  style.letterSpacing = item.letterSpacing * pixelScale;
  style.lineSpacing = item.lineSpacing;
  const TextLayout& layout = text_.Layout(item.text, style);
  if (layout.quads.empty()) return;

  const glm::vec2 box = (item.rect.max - item.rect.min) * pixelScale;
  // The alignment counts across, then down: 5 gives column 2 and row 1, which is right and
  // vertically centred.
  const int align = static_cast<int>(item.align);
  const int column = align % 3, row = align / 3; // 0 left/top, 1 centre, 2 right/bottom
  // Text taller than its box gets a negative top and sticks out evenly when centred: a 60 pixel
  // layout in a 40 pixel box starts at -10.
  const float top = row == 0 ? 0 : row == 1 ? (box.y - layout.size.y) * 0.5f : box.y - layout.size.y;
  for (const TextQuad& q : layout.quads) {
    const float lineWidth = layout.lineWidths[static_cast<std::size_t>(q.line)];
    const float left = column == 0 ? 0 : column == 1 ? (box.x - lineWidth) * 0.5f : box.x - lineWidth;
    AddGlyphs(item, q, glm::vec2(left, top), pixelScale, item.color);
  }
}

void UiRenderer::AddRuns(const UiDrawItem& item, float pixelScale) {
  // The UI laid the text out already: draw each run where it says, split
  // between the fonts by the text renderer and centred in its line.
  TextStyle style;
  style.pixelSize = item.fontSize * pixelScale;
  style.wrap = false;
  style.letterSpacing = item.letterSpacing * pixelScale;
  const float lineHeight = (item.lineHeight > 0 ? item.lineHeight : item.fontSize * 1.2f) * pixelScale;
  for (const UiTextRun& run : item.runs) {
    style.bold = run.bold;
    const TextLayout& layout = text_.Layout(run.text, style);
    // A run 20 pixels high in a 24 pixel line moves down by 2, so runs of different heights share
    // a middle.
    const glm::vec2 origin = run.offset * pixelScale + glm::vec2(0, (lineHeight - layout.lineHeight) * 0.5f);
    for (const TextQuad& q : layout.quads) AddGlyphs(item, q, origin, pixelScale, run.color);
  }
}

void UiRenderer::AddGlyphs(const UiDrawItem& item, const TextQuad& q, glm::vec2 origin, float pixelScale,
                           const Color& base) {
  // Whole screen pixels, one texel each, so glyphs stay crisp.
  const glm::vec2 start = item.rect.min * pixelScale;
  // The rounding is done on the screen position, not on the offset in the box. With the box at
  // 10.3 and the glyph 5.5 further, 15.8 rounds to 16 and the offset becomes 5.7.
  const glm::vec2 at = glm::round(start + origin + q.position) - start;
  const UiRect rect{item.rect.min + at / pixelScale, item.rect.min + (at + q.size) / pixelScale};
  Color color = base;
  // Emoji keep their own colours and take only the opacity. A glyph with a colour of its own
  // replaces the base colour, but is still faded by the base alpha.
  if (q.emoji) color = {1, 1, 1, base.a};
  else if (q.color) color = {q.color->r, q.color->g, q.color->b, q.color->a * base.a};
  AddQuad(item, q.texture->id(), rect, q.uv0, q.uv1, color, worldScissor_ ? Sampling::Filtered : Sampling::Exact);
}

// The one way canvas items become quads. Rectangles come in canvas units; the clip becomes a
// scissor in GL pixels, and rotation is applied to the corners here.
void UiRenderer::AddQuad(const UiDrawItem& item, GLuint texture, UiRect rect, glm::vec2 uv0, glm::vec2 uv1,
                         const Color& color, Sampling sampling) {
  glm::ivec4 scissor{0, 0, 0, 0};
  const bool clipped = item.clipped && !worldScissor_;
  if (clipped) {
    // Rounded outwards, so a clip edge inside a pixel keeps that pixel.
    const glm::vec2 lo = glm::floor(item.clip.min * canvasToPixels_);
    const glm::vec2 hi = glm::ceil(item.clip.max * canvasToPixels_);
    if (hi.x <= lo.x || hi.y <= lo.y) return; // clipped away entirely
    scissor = {static_cast<int>(lo.x), viewport_.y - static_cast<int>(hi.y), static_cast<int>(hi.x - lo.x),
               static_cast<int>(hi.y - lo.y)};
  }
  glm::vec2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
  if (item.rotationDegrees != 0) {
    const float a = glm::radians(item.rotationDegrees);
    // The pivot is taken from the item's rectangle, not the one passed in, so all glyphs of a text
    // turn together as one block.
    const glm::vec2 pivot = item.rect.min + (item.rect.max - item.rect.min) * item.pivot;
    for (auto& c : corners) c = Rotate(c, pivot, std::cos(a), std::sin(a));
  }
  if (!worldScissor_) Cover(corners, clipped, scissor);
  const glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  Quad& q = quads_.emplace_back();
  // Bounds of the rotated corners, which Pack uses to decide whether two quads may swap order.
  q.lo = q.hi = corners[0];
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 c = corners[i];
    q.corners[static_cast<std::size_t>(i)] = {c.x, c.y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a, 0};
    q.lo = glm::min(q.lo, c);
    q.hi = glm::max(q.hi, c);
  }
  q.texture = texture;
  q.sampling = sampling;
  q.clipped = clipped;
  q.scissor = scissor;
}

// Changes the batch only once the quad is certain to join, since Pack tries several batches in
// turn and a refusal must leave each as it was.
int UiRenderer::Join(Batch& b, const Quad& q) const {
  if (b.clipped != q.clipped || (q.clipped && b.scissor != q.scissor)) return -1;
  const bool plain = plainBatches_ && q.sampling == Sampling::Any;
  if (plain || b.textureCount == 0) return plain && b.textureCount == 0 ? 0 : -1;
  // A plain quad fits either kind of batch, while filtered and exact pictures cannot mix, as the
  // sampler is chosen per batch.
  if (q.sampling != Sampling::Any && b.sampling != Sampling::Any && b.sampling != q.sampling) return -1;
  int unit = -1;
  for (int i = 0; i < b.textureCount && unit < 0; ++i)
    if (b.textures[static_cast<std::size_t>(i)] == q.texture) unit = i;
  if (unit < 0 && b.textureCount < unitsPerBatch_) {
    unit = b.textureCount++;
    b.textures[static_cast<std::size_t>(unit)] = q.texture;
  }
  // A batch begun by plain quads takes the sampling of the first picture that joins it.
  if (unit >= 0 && b.sampling == Sampling::Any) b.sampling = q.sampling;
  return unit;
}

// Quads in one batch keep their order, so a later one still draws over an earlier one. Suppose A
// and B lie apart in batches 0 and 1, and C overlaps A: C starts a new run and may join batch 1 or
// a later one, but not batch 0, so it cannot slip under anything gathered before it.
void UiRenderer::Pack() {
  vertices_.clear();
  batches_.clear();
  for (auto& list : batchQuads_) list.clear();
  units_.resize(quads_.size());
  // A run of quads apart from one another may join any batch made since
  // the run began, or the last one before it (which draws right before).
  std::size_t runStart = 0, firstOpen = 0;
  for (std::size_t i = 0; i < quads_.size(); ++i) {
    const Quad& q = quads_[i];
    // Each quad is compared with the whole run, so the cap bounds that work. Ending a run early
    // can cost a batch but never changes the picture.
    bool overlaps = i - runStart >= kMaxRun;
    for (std::size_t j = runStart; j < i && !overlaps; ++j) overlaps = Overlap(quads_[j], q);
    if (overlaps) {
      runStart = i;
      firstOpen = batches_.empty() ? 0 : batches_.size() - 1;
    }
    std::size_t k = firstOpen;
    int unit = -1;
    while (k < batches_.size() && (unit = Join(batches_[k], q)) < 0) ++k;
    if (unit < 0) {
      const bool plain = plainBatches_ && q.sampling == Sampling::Any;
      Batch& b = batches_.emplace_back(Batch{{}, plain ? 0 : 1, q.clipped, q.sampling, q.scissor, 0, 0});
      if (!plain) b.textures[0] = q.texture;
      // The lists are kept between calls to reuse their memory, so there may be more lists than
      // batches; only the first batches_.size() are in use.
      if (batchQuads_.size() < batches_.size()) batchQuads_.emplace_back();
      k = batches_.size() - 1;
      unit = 0;
    }
    batchQuads_[k].push_back(static_cast<std::uint32_t>(i));
    units_[i] = unit;
  }
  for (std::size_t k = 0; k < batches_.size(); ++k) {
    Batch& b = batches_[k];
    // Four vertices make six indices: after two quads, 8 vertices give a first index of 12.
    b.first = static_cast<GLsizei>(vertices_.size() / 4 * 6);
    b.count = static_cast<GLsizei>(batchQuads_[k].size() * 6);
    for (std::uint32_t i : batchQuads_[k])
      for (UiVertex v : quads_[i].corners) {
        v.unit = static_cast<float>(units_[i]);
        vertices_.push_back(v);
      }
  }
}

// Draws nothing until all three programs are ready. Afterwards blending is left on and face
// culling off.
void UiRenderer::Flush(const glm::mat4& projection, bool premultiplied) {
  if (batches_.empty() || !shader_.Ready() || !single_.Ready() || !plain_.Ready()) return;
  const std::size_t quads = vertices_.size() / 4;
  GL(glBindVertexArray(vao_));
  GL(glBindBuffer(GL_ARRAY_BUFFER, vbo_));
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex));
  // Grows to twice the need and never shrinks, so a canvas that gains a few quads does not
  // reallocate each time.
  if (static_cast<std::size_t>(bytes) > vboCapacity_) {
    vboCapacity_ = static_cast<std::size_t>(bytes) * 2;
    GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW));
  }
  GL(glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data()));
  // The index pattern is the same for any quads, so it is rebuilt only when more are needed than
  // before. The upload reaches ibo_ because vao_ is bound.
  if (quads > iboQuads_) {
    iboQuads_ = quads * 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(iboQuads_ * 6);
    for (std::uint32_t q = 0; q < iboQuads_; ++q)
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                    GL_STATIC_DRAW));
  }

  static constexpr GLint kUnitIndices[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
  // Uniforms belong to a program, so each needs its own copy of the projection. shader_ must stay
  // last: the batch loop takes it as the one in use.
  for (GlShader* s : {&plain_, &single_, &shader_}) {
    s->Use();
    GL(glUniformMatrix4fv(s->Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection)));
    GL(glUniform1iv(s->Uniform("uTextures[0]"), kUnits, kUnitIndices));
  }
  const GlShader* current = &shader_;
  GL(glDisable(GL_CULL_FACE));
  // Alpha uses a factor of one so coverage builds up properly in a kept picture: 0.5 over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  GL(glEnable(GL_BLEND));
  // Straight alpha onto a cleared picture leaves premultiplied colour,
  // which is how a kept canvas is laid over the screen.
  GL(glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                         GL_ONE_MINUS_SRC_ALPHA));
  GL(glDepthMask(GL_FALSE));
  for (const Batch& b : batches_) {
    if (b.clipped) {
      GL(glEnable(GL_SCISSOR_TEST));
      GL(glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w));
    } else {
      GL(glDisable(GL_SCISSOR_TEST));
    }
    // One texture (the common case: a run of text) takes the one-texture
    // program, which software rasterisers run much faster than the unit
    // switch; plain quads take the one that reads none.
    const GlShader* wanted = b.textureCount == 0 ? &plain_ : b.textureCount == 1 ? &single_ : &shader_;
    if (wanted != current) wanted->Use(), current = wanted;
    for (int i = 0; i < b.textureCount; ++i) {
      GL(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i)));
      GL(glBindTexture(GL_TEXTURE_2D, b.textures[static_cast<std::size_t>(i)]));
      // Sampler 0 hands filtering back to the texture's own settings, undoing an exact batch
      // before it.
      GL(glBindSampler(static_cast<GLuint>(i), b.sampling == Sampling::Exact ? exactSampler_ : 0));
    }
    GL(glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.first) * sizeof(std::uint32_t))));
    ++drawCalls_;
  }
  // Sampler bindings stay with the unit, not the texture, so one left behind would turn off
  // filtering for whatever is drawn next with that unit.
  for (GLuint i = 0; i < kUnits; ++i) GL(glBindSampler(i, 0));
  GL(glActiveTexture(GL_TEXTURE0));
  GL(glDisable(GL_SCISSOR_TEST));
  GL(glDepthMask(GL_TRUE));
  GL(glBindVertexArray(0));
}

} // namespace eng::gl
