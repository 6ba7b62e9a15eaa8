#pragma once
// One texture that holds every rendered text run, packed in shelves, so all
// the text of a canvas draws with one texture and batches into few draw
// calls. When a run no longer fits, the atlas is wiped and packing starts
// again (Reset); the text renderer then forgets its cached runs. Pixels are
// RGBA; each run keeps a one-pixel clear border so filtering never bleeds.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/GlTexture.h"

struct SDL_Surface;

namespace eng::gl {

class GlyphAtlas {
public:
  explicit GlyphAtlas(int size = 2048);

  // Copies the surface in; the placed rectangle (x, y, w, h) in pixels, or
  // w = 0 when it cannot fit even in an empty atlas (or the atlas is full:
  // check full() and Reset()).
  glm::ivec4 Add(SDL_Surface* surface);
  bool full() const { return full_; }
  void Reset();

  const GlTexture& texture() const { return texture_; }
  int size() const { return size_; }
  int resets() const { return resets_; }
  glm::vec2 Uv(glm::ivec2 pixel) const { return glm::vec2(pixel) / static_cast<float>(size_); }

private:
  int size_;
  GlTexture texture_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  int resets_ = 0;
};

} // namespace eng::gl
