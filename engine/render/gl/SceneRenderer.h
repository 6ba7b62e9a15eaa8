#pragma once
// Draws the 3-D scene as one camera sees it: the sky, lit meshes and
// figures (Lambert with one directional light, ambient and distance fog),
// planar shadows on the floor, transparent meshes back to front, and
// particles as camera-facing squares. Software rasterisers pay for every
// triangle and texture read, so round shapes that look small, and every
// shadow, draw from the coarse meshes, and plain surfaces read no texture.
//
// A camera's picture can also be drawn in two passes: the still pass
// (clear, settled opaque meshes, the sky, their shadows), which the
// renderer keeps in a static layer while StillKey() stays the same, and the
// moving pass over it (figures, meshes that moved lately, their shadows,
// transparent meshes and particles). Both together draw what Draw() does.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/model/MeshData.h"
#include "engine/render/model/MotionTracker.h"

namespace eng {
class Camera;
class Material;
class MeshRenderer;
class RenderWorld;
} // namespace eng

namespace eng::gl {

class TextureCache;
class ProgramBinaries;

struct SceneStats {
  int drawCalls = 0;
  int particles = 0;
};

class SceneRenderer {
public:
  explicit SceneRenderer(TextureCache& textures, ProgramBinaries* binaries = nullptr);

  // Every program it draws with, for the renderer to prepare ahead of play.
  std::vector<GlShader*> programs() { return {&lit_[0], &lit_[1], &sky_, &shadow_, &particle_}; }

  enum class Pass { Whole, Still, Moving };

  // Once a frame, before any camera draws: notes which meshes stand still.
  void BeginFrame(const RenderWorld& world);
  // Draws into the bound framebuffer (viewport already set). `overlay`
  // cameras keep the colour below and clear only depth.
  void Draw(const Camera& camera, const RenderWorld& world, glm::ivec2 viewport, bool shadows, Pass pass = Pass::Whole);
  // Everything the still pass of `camera` depends on.
  std::vector<std::uint32_t> StillKey(const Camera& camera, const RenderWorld& world, glm::ivec2 viewport,
                                      bool shadows) const;
  const SceneStats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

private:
  struct FrameUniforms;
  void Clear(const Camera& camera);
  void DrawSky(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
  void BeginLit(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
  void DrawLit(PrimitiveShape shape, const glm::mat4& model, const Material* material);
  void DrawPlain(PrimitiveShape shape, const glm::mat4& model, const Color& color);
  void DrawShadows(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection, Pass pass);
  bool InPass(const MeshRenderer* mesh, Pass pass) const;
  void DrawParticles(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection);
  void BindTexture(const GlTexture* texture);
  GlMesh& Mesh(PrimitiveShape shape, MeshDetail detail);
  // Low for round shapes that cover few pixels with this frame's camera.
  MeshDetail DetailFor(const glm::mat4& model) const;

  TextureCache& textures_;
  std::array<GlShader, 2> lit_; // plain colour, textured
  GlShader* currentLit_ = nullptr;
  GlShader sky_, shadow_, particle_;
  std::array<std::array<GlMesh, kPrimitiveShapeCount>, 2> meshes_; // full, low detail
  glm::mat4 viewProjection_{1};
  float pixelsPerUnit_ = 1; // screen pixels per world unit at view depth 1
  GlTexture white_;
  GLuint skyVao_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
  std::size_t particleCapacity_ = 0;
  std::vector<float> particleVertices_;
  SceneStats stats_;
  MotionTracker motion_;
};

} // namespace eng::gl
