#pragma once
// A mesh uploaded to the GPU: vertex array with position (location 0),
// normal (1) and texture coordinate (2), and 32-bit indices. Move-only.
#include <GLES3/gl3.h>

#include "engine/render/model/MeshData.h"

namespace eng::gl {

class GlMesh {
public:
  GlMesh() = default;
  explicit GlMesh(const MeshData& data);
  ~GlMesh();
  GlMesh(GlMesh&& other) noexcept;
  GlMesh& operator=(GlMesh&& other) noexcept;
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw() const; // binds and draws every triangle
  GLsizei indexCount() const { return count_; }

private:
  void Release();
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

} // namespace eng::gl
