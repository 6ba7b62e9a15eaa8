/*
 * Draws a screen canvas directly while it changes and from a stored picture once it repeats. Draw
 * compares the canvas with the entry at its index: a new list is drawn and stored, a repeat is
 * rendered into an offscreen target if it overlaps enough, and later repeats composite that
 * picture. Areas showing render textures are drawn live each time, with the picture laid around
 * them. EndFrame must follow the frame's draws, since it drops the entries beyond those drawn and
 * resets the count.
 */
#include "engine/render/gl/CanvasCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/UiRenderer.h"

namespace eng::gl {
namespace {

// An item's reach in canvas pixels: its rectangle, or the circle a turned
// one sweeps.
UiRect Reach(const UiDrawItem& item) {
  if (item.rotationDegrees == 0) return item.rect;
  const glm::vec2 size = item.rect.max - item.rect.min;
  const glm::vec2 pivot = item.rect.min + size * item.pivot;
  // The farthest corner from the pivot sets the radius, so the result holds at any angle. A 60 by
  // 80 rectangle turned about its centre has offsets (30, 40) and radius 50, giving a 100 by 100
  // square.
  const float radius = glm::length(glm::max(glm::abs(item.rect.min - pivot), glm::abs(item.rect.max - pivot)));
  return {pivot - radius, pivot + radius};
}

UiRect Intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }
bool Empty(const UiRect& r) { return r.max.x <= r.min.x || r.max.y <= r.min.y; }

} // namespace

glm::ivec4 RenderTextureHole(const UiCanvasDraw& canvas, glm::ivec2 viewport) {
  const glm::vec2 toPixels = glm::vec2(viewport) / glm::max(canvas.referenceSize, glm::vec2(1));
  // Starting inside out leaves the rectangle empty when no item shows a render texture, which
  // returns zeros. At two pixels a canvas unit, an item from x 10.3 to 50.2 spans 20.6 to 100.4
  // and is rounded outwards to 20 and 101, a width of 81.
  glm::vec2 lo(viewport), hi(0);
  for (const UiDrawItem& item : canvas.items) {
    if (item.renderTexture.empty()) continue;
    const UiRect r = Reach(item);
    lo = glm::min(lo, r.min * toPixels);
    hi = glm::max(hi, r.max * toPixels);
  }
  const glm::ivec2 a = glm::clamp(glm::ivec2(glm::floor(lo)), glm::ivec2(0), viewport);
  const glm::ivec2 b = glm::clamp(glm::ivec2(glm::ceil(hi)), glm::ivec2(0), viewport);
  return b.x > a.x && b.y > a.y ? glm::ivec4(a, b - a) : glm::ivec4(0);
}

bool CoversScreen(const UiCanvasDraw& canvas) {
  if (canvas.worldSpace) return false;
  const glm::vec2 area = canvas.referenceSize;
  return std::any_of(canvas.items.begin(), canvas.items.end(), [area](const UiDrawItem& item) {
    return item.kind == UiDrawItem::Kind::Image && item.sprite.empty() && item.renderTexture.empty() &&
        item.color.a >= 1.0f && item.rotationDegrees == 0 && !item.clipped && item.rect.min.x <= 0 &&
        item.rect.min.y <= 0 && item.rect.max.x >= area.x && item.rect.max.y >= area.y;
  });
}

void ItemsInHole(const UiCanvasDraw& canvas, glm::ivec2 viewport, glm::ivec4 hole, UiCanvasDraw& out) {
  out.worldSpace = false;
  out.referenceSize = canvas.referenceSize;
  out.sortOrder = canvas.sortOrder;
  out.items.clear();
  const glm::vec2 toCanvas = glm::max(canvas.referenceSize, glm::vec2(1)) / glm::vec2(viewport);
  // A hair inside the whole pixels, so the renderer's rounding outwards
  // lands on exactly the hole's pixels.
  const UiRect area{(glm::vec2(hole.x, hole.y) + 0.01f) * toCanvas,
                    (glm::vec2(hole.x + hole.z, hole.y + hole.w) - 0.01f) * toCanvas};
  for (const UiDrawItem& item : canvas.items) {
    if (Empty(Intersect(Reach(item), area))) continue;
    UiDrawItem& clipped = out.items.emplace_back(item);
    clipped.clip = item.clipped ? Intersect(item.clip, area) : area;
    clipped.clipped = true;
  }
}

bool CanvasCache::Same(const Entry& e, const UiCanvasDraw& canvas, glm::ivec2 viewport) {
  return e.viewport == viewport && e.referenceSize == canvas.referenceSize && e.items == canvas.items;
}

void CanvasCache::Draw(std::size_t index, const UiCanvasDraw& canvas, GLuint target, glm::ivec2 viewport,
                       UiRenderer& ui) {
  if (entries_.size() <= index) entries_.resize(index + 1);
  drawn_ = std::max(drawn_, index + 1);
  Entry& e = entries_[index];
  const bool same = !canvas.worldSpace && Same(e, canvas, viewport);
  // A held picture can be used only while its target is still found; otherwise the canvas is drawn
  // again below.
  if (same && e.held) {
    if (const GlTexture* picture = targets_.Find(TargetName(index))) {
      LayOver(picture->id(), e, canvas, viewport, ui);
      ui.KeepSizes(e.sizes);
      ++keptNow_;
      return;
    }
  }
  e.held = false;
  RenderTarget* picture = same && e.worth ? targets_.Get(TargetName(index), viewport, false) : nullptr;
  if (picture) {
    // Unchanged for a second frame: drawn into its picture, then laid over.
    GL(glBindFramebuffer(GL_FRAMEBUFFER, picture->framebuffer));
    GL(glViewport(0, 0, viewport.x, viewport.y));
    GL(glClearColor(0, 0, 0, 0));
    GL(glClear(GL_COLOR_BUFFER_BIT));
    ui.Draw(canvas, viewport);
    GL(glBindFramebuffer(GL_FRAMEBUFFER, target));
    GL(glViewport(0, 0, viewport.x, viewport.y));
    // Read before LayOver, whose own draw of the hole goes through the same renderer.
    e.bounds = ui.bounds();
    e.sizes = ui.drawnSizes();
    LayOver(picture->color.id(), e, canvas, viewport, ui);
    e.held = true;
    return;
  }
  ui.Draw(canvas, viewport);
  const glm::ivec4 b = ui.bounds();
  // Bounds of 400 by 300 hold 120000 pixels, so 150000 covered pixels make a picture worthwhile
  // and exactly 120000 do not. The answer is used on the next unchanged frame.
  e.worth = ui.coveredPixels() > kWorthCover * static_cast<double>(b.z) * static_cast<double>(b.w);
  // An unchanged canvas already matches its entry, so the list isn't copied again.
  if (canvas.worldSpace || same) return;
  e.items = canvas.items;
  e.referenceSize = canvas.referenceSize;
  e.viewport = viewport;
}

void CanvasCache::LayOver(GLuint picture, const Entry& e, const UiCanvasDraw& canvas, glm::ivec2 viewport,
                          UiRenderer& ui) {
  const glm::ivec4 hole = RenderTextureHole(canvas, viewport);
  if (hole.z == 0) return ui.Composite(picture, e.bounds, viewport);
  // The hole in GL pixels (from the bottom), then the picture in the four
  // bands around it, each cut to the picture's bounds.
  const glm::ivec2 h0{hole.x, viewport.y - hole.y - hole.w}, h1{hole.x + hole.z, viewport.y - hole.y};
  // With a viewport 1920 high, a hole 200 high starting 100 from the top runs from 1620 to 1820
  // here.
  const glm::ivec2 b0{e.bounds.x, e.bounds.y}, b1 = b0 + glm::ivec2(e.bounds.z, e.bounds.w);
  auto band = [&](glm::ivec2 lo, glm::ivec2 hi) {
    lo = glm::max(lo, b0), hi = glm::min(hi, b1);
    if (hi.x > lo.x && hi.y > lo.y) ui.Composite(picture, {lo, hi - lo}, viewport);
  };
  // The side bands span only the hole's height, so the four never overlap and no pixel gets the
  // picture twice.
  band({0, 0}, {viewport.x, h0.y});       // below
  band({0, h1.y}, viewport);              // above
  band({0, h0.y}, {h0.x, h1.y});          // left
  band({h1.x, h0.y}, {viewport.x, h1.y}); // right
  ItemsInHole(canvas, viewport, hole, hole_);
  ui.Draw(hole_, viewport);
}

void CanvasCache::EndFrame() {
  // Pictures go before the resize, since the old entry count tells which names to remove.
  for (std::size_t i = drawn_; i < entries_.size(); ++i) targets_.Remove(TargetName(i));
  entries_.resize(drawn_);
  drawn_ = 0;
  kept_ = keptNow_;
  keptNow_ = 0;
}

} // namespace eng::gl
