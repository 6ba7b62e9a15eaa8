/*
 * Uploads a mesh into GL buffers once and draws it with one indexed call. The constructor records
 * buffers and attribute layout in a vertex array, so Draw() has only that to bind. Moves hand the
 * three GL names over and zero them in the source, so that one object deletes them.
 */
#include "engine/render/gl/GlMesh.h"

#include <cstddef>
#include <utility>

#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

GlMesh::GlMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.indices.size())) {
  GL(glGenVertexArrays(1, &vao_));
  GL(glGenBuffers(1, &vbo_));
  GL(glGenBuffers(1, &ibo_));
  // Bound before the index buffer and the attribute pointers, because the vertex array records
  // both.
  GL(glBindVertexArray(vao_));
  GL(glBindBuffer(GL_ARRAY_BUFFER, vbo_));
  GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                  GL_STATIC_DRAW));
  GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_));
  GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                  data.indices.data(), GL_STATIC_DRAW));
  GL(glEnableVertexAttribArray(0));
  GL(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, position))));
  GL(glEnableVertexAttribArray(1));
  GL(glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, normal))));
  GL(glEnableVertexAttribArray(2));
  GL(glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv))));
  // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
  GL(glBindVertexArray(0));
}

GlMesh::~GlMesh() { Release(); }

void GlMesh::Release() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a second Release() do nothing.
  vao_ = vbo_ = ibo_ = 0;
}

// The source keeps its count_, but with vao_ at 0 its Draw() returns early.
GlMesh::GlMesh(GlMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ibo_(std::exchange(o.ibo_, 0)),
      count_(o.count_) {}

GlMesh& GlMesh::operator=(GlMesh&& o) noexcept {
  if (this != &o) {
    Release();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    ibo_ = std::exchange(o.ibo_, 0);
    count_ = o.count_;
  }
  return *this;
}

void GlMesh::Draw() const {
  if (!vao_) return;
  GL(glBindVertexArray(vao_));
  GL(glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr));
}

} // namespace eng::gl
