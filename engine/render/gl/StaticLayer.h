#pragma once
// The still part of the room, kept between frames: a copy of the scene
// buffer (colour, depth and stencil) taken right after the settled meshes,
// the sky and their shadows were drawn. While its key holds (the camera,
// the light, the render settings and the set of settled meshes are as
// they were), a frame starts from this copy and draws only what moves.
// Copying between buffers of one format costs a software rasteriser a
// small part of drawing the room; the copy is taken only once the same key
// has come twice in a row, so a panning camera does not pay for copies it
// never uses. Single-sampled buffers only: GL ES cannot copy into a
// multisampled one.
#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include <glm/vec2.hpp>

#include "engine/render/gl/SceneBuffer.h"

namespace eng::gl {

class StaticLayer {
public:
  // What the still picture depends on, word by word (floats by their bits).
  using Key = std::vector<std::uint32_t>;

  StaticLayer() = default;
  ~StaticLayer() { target_.Free(); }
  StaticLayer(const StaticLayer&) = delete;
  StaticLayer& operator=(const StaticLayer&) = delete;

  // Copies the kept picture into `framebuffer` when it was taken for `key`
  // at this size; false when it must be drawn.
  bool Restore(const Key& key, GLuint framebuffer, glm::ivec2 size);
  // Offers the still picture just drawn into `framebuffer`; kept when the
  // previous frame offered the same key.
  void Offer(const Key& key, GLuint framebuffer, glm::ivec2 size);
  // Notes the key of a frame drawn without the layer (the camera moved).
  void Note(const Key& key) { offered_ = key; }
  void Forget();

private:
  static void Copy(GLuint from, GLuint to, glm::ivec2 size);

  OffscreenTarget target_;
  glm::ivec2 size_{0, 0};
  Key kept_, offered_; // kept_ is empty while no picture is held
};

} // namespace eng::gl
