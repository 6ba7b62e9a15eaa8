/*
 * Creates RGBA8 textures from raw bytes or SDL surfaces and owns their GL names. The factories
 * bind the new texture and leave it bound, replacing the caller's 2D binding on the active unit.
 * An empty result has id 0, which the destructor and the moves test before deleting.
 */
#include "engine/render/gl/GlTexture.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"

namespace eng::gl {
namespace {
// Acts on the texture bound to GL_TEXTURE_2D. The mipmap filter needs a full set of levels;
// without them the texture is incomplete and does not sample properly.
void SetSampling(bool repeat, bool mipmaps) {
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
}
} // namespace

GlTexture::~GlTexture() {
  if (id_) glDeleteTextures(1, &id_);
}

// The source keeps its size_, so test a texture by its id and not by its size.
GlTexture::GlTexture(GlTexture&& other) noexcept : id_(other.id_), size_(other.size_) { other.id_ = 0; }

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = other.id_;
    size_ = other.size_;
    other.id_ = 0;
  }
  return *this;
}

GlTexture GlTexture::FromRgba(const unsigned char* rgba, int width, int height, bool repeat) {
  GlTexture t;
  if (width <= 0 || height <= 0) return t;
  GL(glGenTextures(1, &t.id_));
  GL(glBindTexture(GL_TEXTURE_2D, t.id_));
  GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  // A null `rgba` allocates the storage and leaves its contents undefined; Blank() relies on this.
  GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
  SetSampling(repeat, false);
  t.size_ = {width, height};
  return t;
}

GlTexture GlTexture::FromSurface(SDL_Surface* surface, bool repeat, bool mipmaps) {
  if (!surface) return {};
  // The conversion makes a separate surface, freed below; the caller still owns `surface`.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Log::Error(std::string("Cannot convert a picture to RGBA: ") + SDL_GetError());
    return {};
  }
  GlTexture t;
  SDL_LockSurface(rgba);
  GL(glGenTextures(1, &t.id_));
  GL(glBindTexture(GL_TEXTURE_2D, t.id_));
  GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
  // Rows may be padded: upload row by row when the pitch is not tight.
  const bool tight = rgba->pitch == rgba->w * 4;
  if (tight) {
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels));
  } else {
    // The row length counts pixels, not bytes: a 3-pixel row with a pitch of 16 gives 16 / 4 = 4.
    GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4));
    GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels));
    // Unpack state belongs to the context, so a row length left set would skew later uploads.
    GL(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
  }
  // Must follow the upload, since the smaller levels are computed from level 0.
  if (mipmaps) GL(glGenerateMipmap(GL_TEXTURE_2D));
  SetSampling(repeat, mipmaps);
  t.size_ = {rgba->w, rgba->h};
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

GlTexture GlTexture::Blank(int width, int height) { return FromRgba(nullptr, width, height); }

} // namespace eng::gl
