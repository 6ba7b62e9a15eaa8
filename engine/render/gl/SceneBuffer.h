#pragma once
// The off-screen buffer the 3-D scene draws into when the quality level
// renders it smaller than the screen or multisampled; Resolve() scales and
// resolves it onto the screen. Buffers are remade only when the size or the
// sample count changes. Multisampling the GL cannot give falls back to
// fewer samples, or none, without complaint.
#include <GLES3/gl3.h>

#include <glm/vec2.hpp>

namespace eng::gl {

class SceneBuffer {
public:
  SceneBuffer() = default;
  ~SceneBuffer();
  SceneBuffer(const SceneBuffer&) = delete;
  SceneBuffer& operator=(const SceneBuffer&) = delete;

  // How many of `wanted` samples the GL gives (0 when it has no multisampling).
  int SupportedSamples(int wanted);
  // Binds a buffer of `size` pixels with up to `samples` (0, 2 or 4); false
  // when the GL refuses even a plain one (the caller then draws straight to
  // the screen).
  bool Begin(glm::ivec2 size, int samples);
  // Copies the buffer onto the default framebuffer of `screen` pixels.
  void Resolve(glm::ivec2 screen);
  glm::ivec2 size() const { return size_; }

private:
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
  };
  static bool Make(Target& t, glm::ivec2 size, int samples, bool depth);
  static void Free(Target& t);

  Target main_, resolve_;
  glm::ivec2 size_{0, 0};
  int samples_ = -1;
  int maxSamples_ = -1; // the GL's limit once asked; 0 after a refused multisampled buffer
  bool ok_ = false;
};

} // namespace eng::gl
