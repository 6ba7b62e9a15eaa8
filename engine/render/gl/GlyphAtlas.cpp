/*
 * Packs surfaces left to right in shelves of one texture, each shelf as high as its tallest block.
 * Add() advances the shelf position, and Reset() rewinds it, which makes every rectangle handed
 * out before invalid.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  std::vector<unsigned char> clear(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  texture_ = GlTexture::FromRgba(clear.data(), size, size);
}

// The old pixels stay in the texture; each Add() overwrites its whole block, border included. The
// counter lets holders of rectangles notice the wipe.
void GlyphAtlas::Reset() {
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  ++resets_;
}

glm::ivec4 GlyphAtlas::Add(SDL_Surface* surface) {
  if (!surface || !texture_) return {0, 0, 0, 0};
  const int w = surface->w + 2, h = surface->h + 2; // with the clear border
  // Not marked full, because a Reset() would not make room for it.
  if (w > size_ || h > size_) return {0, 0, 0, 0};
  // With size 2048 and shelfX_ 2000, a block 60 wide would end at 2060, so it opens a new shelf.
  if (shelfX_ + w > size_) { // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = shelfHeight_ = 0;
  }
  if (shelfY_ + h > size_) {
    full_ = true;
    return {0, 0, 0, 0};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {0, 0, 0, 0};
  // Clear the border, then the run inside it.
  std::vector<unsigned char> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* src = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
    // Skips the top border row and one left pixel: for w = 12, row 0 starts at pixel 13, byte 52.
    std::copy(src, src + rgba->w * 4, block.data() + (static_cast<std::size_t>(y + 1) * w + 1) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  GL(glBindTexture(GL_TEXTURE_2D, texture_.id()));
  GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  GL(glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, block.data()));
  const glm::ivec4 placed{shelfX_ + 1, shelfY_ + 1, surface->w, surface->h};
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return placed;
}

} // namespace eng::gl
