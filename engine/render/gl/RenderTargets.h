#pragma once
// Off-screen framebuffers: the render textures by name (a colour texture
// with depth and stencil) that cameras draw into and UI images show, and
// colour-only pictures such as kept canvases.
// A target is made on first use and remade when its size changes.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/gl/GlTexture.h"

namespace eng::gl {

struct RenderTarget {
  GLuint framebuffer = 0;
  GLuint depthStencil = 0;
  GlTexture color;
  glm::ivec2 size{0, 0};
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();
};

class RenderTargets {
public:
  // The target named `name` at `size` pixels; null when the GL refuses it.
  RenderTarget* Get(std::string_view name, glm::ivec2 size, bool withDepth = true);
  // Its colour texture if it was ever drawn into, else null.
  const GlTexture* Find(std::string_view name) const;
  void Remove(std::string_view name) { targets_.erase(std::string(name)); }
  void Clear() { targets_.clear(); }

private:
  std::unordered_map<std::string, std::unique_ptr<RenderTarget>> targets_;
};

} // namespace eng::gl
