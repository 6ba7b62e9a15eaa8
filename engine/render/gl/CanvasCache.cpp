#include "engine/render/gl/CanvasCache.h"

#include <algorithm>

#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/UiRenderer.h"

namespace eng::gl {

bool CanvasCache::Keepable(const UiCanvasDraw& canvas) {
  return !canvas.worldSpace && std::none_of(canvas.items.begin(), canvas.items.end(), [](const UiDrawItem& item) {
    return !item.renderTexture.empty();
  });
}

bool CanvasCache::Same(const Entry& e, const UiCanvasDraw& canvas, glm::ivec2 viewport) {
  return e.viewport == viewport && e.referenceSize == canvas.referenceSize && e.items == canvas.items;
}

void CanvasCache::Draw(std::size_t index, const UiCanvasDraw& canvas, GLuint target, glm::ivec2 viewport,
                       UiRenderer& ui) {
  if (entries_.size() <= index) entries_.resize(index + 1);
  drawn_ = std::max(drawn_, index + 1);
  Entry& e = entries_[index];
  const bool keepable = Keepable(canvas);
  const bool same = keepable && Same(e, canvas, viewport);
  if (same && e.held) {
    if (const GlTexture* picture = targets_.Find(TargetName(index))) {
      ui.Composite(picture->id(), e.bounds, viewport);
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
    e.bounds = ui.bounds();
    e.sizes = ui.drawnSizes();
    ui.Composite(picture->color.id(), e.bounds, viewport);
    e.held = true;
    return;
  }
  ui.Draw(canvas, viewport);
  const glm::ivec4 b = ui.bounds();
  e.worth = ui.coveredPixels() > kWorthCover * static_cast<double>(b.z) * static_cast<double>(b.w);
  if (!keepable || same) return;
  e.items = canvas.items;
  e.referenceSize = canvas.referenceSize;
  e.viewport = viewport;
}

void CanvasCache::EndFrame() {
  for (std::size_t i = drawn_; i < entries_.size(); ++i) targets_.Remove(TargetName(i));
  entries_.resize(drawn_);
  drawn_ = 0;
  kept_ = keptNow_;
  keptNow_ = 0;
}

} // namespace eng::gl
