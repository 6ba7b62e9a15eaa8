#pragma once
// The off-screen buffer the 3-D scene draws into: at the quality level's
// scale, multisampled when it asks. Drawing off the screen lets the still
// part of the room be copied in from the static layer each frame (a copy
// between buffers of one format is cheap, while the window's own buffer
// has another). Resolve() scales and resolves the buffer onto the screen.
// Buffers are remade only when the size or the sample count changes.
// Multisampling the GL cannot give falls back to fewer samples, or none,
// without complaint.
#include <GLES3/gl3.h>

#include <glm/vec2.hpp>

#include "engine/render/gl/GlShader.h"

namespace eng::gl {

// A framebuffer with a colour and, when asked, a depth-stencil renderbuffer.
// A single-sampled one made `sampled` holds its colour in a texture instead
// (`texture`), so it can be drawn from; `screenOrder` keeps that texture's
// pixels in the screen's blue-first order where the GL allows (a copy into
// it from a multisampled buffer needs the same format on both sides).
struct OffscreenTarget {
  GLuint framebuffer = 0, color = 0, depth = 0, texture = 0;
  // False (and nothing held) when the GL refuses the combination.
  bool Make(glm::ivec2 size, int samples, bool withDepth, bool sampled = false, bool screenOrder = false);
  void Free();
};

class SceneBuffer {
public:
  SceneBuffer();
  ~SceneBuffer();
  SceneBuffer(const SceneBuffer&) = delete;
  SceneBuffer& operator=(const SceneBuffer&) = delete;

  // How many of `wanted` samples the GL gives (0 when it has no multisampling).
  int SupportedSamples(int wanted);
  // Binds a buffer of `size` pixels with up to `samples` (0, 2 or 4); false
  // when the GL refuses even a plain one (the caller then draws straight to
  // the screen).
  bool Begin(glm::ivec2 size, int samples);
  // Copies the buffer onto the default framebuffer of `screen` pixels. The
  // copy is a draw with a program of our own rather than a framebuffer blit:
  // a software rasteriser builds its blit's machine code afresh in every run
  // (tens of milliseconds for each of the two kinds of copy), while our own
  // program's is kept in the driver's cache between runs.
  void Resolve(glm::ivec2 screen);
  GLuint framebuffer() const { return main_.framebuffer; }
  glm::ivec2 size() const { return size_; }
  int samples() const { return samples_; }

private:
  bool DrawCopy(GLuint texture, glm::ivec2 screen);

  OffscreenTarget main_, resolve_;
  GlShader copy_;
  GLuint copyVao_ = 0;
  glm::ivec2 size_{0, 0};
  int samples_ = -1;
  int maxSamples_ = -1; // the GL's limit once asked; 0 after a refused multisampled buffer
  bool ok_ = false;
};

} // namespace eng::gl
