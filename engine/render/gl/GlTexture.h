#pragma once
// A GL texture owned by one object (moved, never copied). Built from an SDL
// surface of any pixel format: it is converted to RGBA32 bytes first, since
// ES has no BGRA upload. A failed upload leaves the texture empty (id 0).
#include <GLES3/gl3.h>

#include <glm/vec2.hpp>

struct SDL_Surface;

namespace eng::gl {

class GlTexture {
public:
  GlTexture() = default;
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // `repeat` wraps the texture across surfaces (materials); else clamps (UI, text).
  static GlTexture FromSurface(SDL_Surface* surface, bool repeat = false, bool mipmaps = false);
  static GlTexture FromRgba(const unsigned char* rgba, int width, int height, bool repeat = false);
  // An empty texture to render into.
  static GlTexture Blank(int width, int height);

  GLuint id() const { return id_; }
  glm::ivec2 size() const { return size_; }
  explicit operator bool() const { return id_ != 0; }
  std::size_t bytes() const { return static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4; }

private:
  GLuint id_ = 0;
  glm::ivec2 size_{0, 0};
};

} // namespace eng::gl
