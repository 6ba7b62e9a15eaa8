/*
 * Draws what one camera sees of the render world: meshes and figures, sky, flattened floor shadows
 * and particles. BeginFrame has to run first in a frame, because it updates the motion record that
 * splits settled meshes from moving ones. Draw then works in a fixed order, from clearing to
 * particles, for the whole picture or for its still or moving half, and StillKey sums up what the
 * still half depends on. The drawing helpers share GL state and currentLit_, the lit program in
 * use, which is set to null whenever another program may have taken its place before more lit
 * drawing.
 */
#include "engine/render/gl/SceneRenderer.h"
#include "engine/core/StdCompat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/gl/GlCheck.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/Light.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/RenderSettings.h"
#include "engine/render/model/RenderWorld.h"

namespace eng::gl {
namespace {

// Lambert, ambient and fog are worked out per vertex: our surfaces are flat
// faces and smooth primitives, where that looks the same as per pixel and
// costs a software rasteriser far less.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;    // scale xy, offset zw
uniform float uLit;           // 1 lit, 0 unlit
uniform vec3 uLightDirection; // where the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uFogOn;         // 0 turns fog off
uniform vec2 uFogRange;       // start, end
out vec2 vUv;
out vec3 vLight;
out float vFog;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vLight = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
  float distance = length(world.xyz - uCameraPosition);
  vFog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogOn;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

// Two programs from one source: surfaces without a texture never sample one
// (a software rasteriser pays for every texture read, even of a white pixel).
const char* kLitFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uFogColor;
in vec2 vUv;
in vec3 vLight;
in float vFog;
out vec4 fragColor;
void main() {
  vec4 base = uColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 color = base.rgb * vLight + uEmission;
  fragColor = vec4(mix(color, uFogColor.rgb, vFog), base.a);
}
)";

// GLSL wants the version directive before anything else, so the define is put between it and the
// shared source, which therefore carries no version line of its own.
std::string LitFragment(bool textured) {
  return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + kLitFragment;
}

const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  // One triangle covering the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel back into a world direction through the far plane. The square root makes the
// colour change quickest near the horizon: at up = 0.25 the mix is already halfway to the sky
// colour.
const char* kSkyFragment = R"(#version 300 es
precision mediump float;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = dir.y;
  vec3 color = up >= 0.0 ? mix(uHorizonColor, uSkyColor, sqrt(up)) : mix(uHorizonColor, uGroundColor, sqrt(-up));
  fragColor = vec4(color, 1.0);
}
)";

const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPos, 1.0); }
)";

// Black blended by its alpha only scales what is there: a strength of 0.4 leaves 60 percent of the
// floor's colour.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
uniform float uStrength;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, uStrength); }
)";

// There is no model matrix, as DrawParticles writes its corners in world space already.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// With uSoft at 1 the dot is full up to r = 0.5, half as strong at 0.75 and gone at 1, so the
// quad's corners, at about 1.41, never show.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uSoft; // 1: a round dot with a soft edge instead of the texture's shape
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float r = length(vUv * 2.0 - 1.0);
  c.a *= mix(1.0, 1.0 - smoothstep(0.5, 1.0, r), uSoft);
  fragColor = c;
}
)";

constexpr unsigned char kWhitePixel[4] = {255, 255, 255, 255};

// How far along the view a mesh reaches: its centre's depth plus the radius
// of the sphere around its unit cube.
float FarthestDepth(const glm::mat4& model, const glm::vec3& eye, const glm::vec3& forward) {
  // The first three columns are the scaled axes, so this is half the box's diagonal. A floor
  // scaled 10 by 1 by 10 has a radius of about 7.1; centred 5 ahead it reaches 12.1 and sorts
  // behind a unit cube at 8, which reaches 8.9.
  const float radius = 0.5f *
      std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
  return glm::dot(glm::vec3(model[3]) - eye, forward) + radius;
}

// glUniform calls act on the program in use, so the shader passed to these setters must have had
// Use called last.
void SetMatrix(GlShader& s, const char* name, const glm::mat4& m) {
  GL(glUniformMatrix4fv(s.Uniform(name), 1, GL_FALSE, glm::value_ptr(m)));
}
void SetVec3(GlShader& s, const char* name, const glm::vec3& v) {
  GL(glUniform3fv(s.Uniform(name), 1, glm::value_ptr(v)));
}
void SetColor(GlShader& s, const char* name, const Color& c) { GL(glUniform4f(s.Uniform(name), c.r, c.g, c.b, c.a)); }
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

} // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, ProgramBinaries* binaries)
    : textures_(textures),
      lit_{GlShader("lit", kLitVertex, LitFragment(false), binaries),
           GlShader("lit-textured", kLitVertex, LitFragment(true), binaries)},
      sky_("sky", kSkyVertex, kSkyFragment, binaries),
      shadow_("shadow", kShadowVertex, kShadowFragment, binaries),
      particle_("particle", kParticleVertex, kParticleFragment, binaries),
      white_(GlTexture::FromRgba(kWhitePixel, 1, 1, true)) {
  // Every shape is built at both details up front, so Mesh can be indexed while drawing without a
  // check for an empty slot.
  for (int i = 0; i < kPrimitiveShapeCount; ++i)
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low})
      Mesh(static_cast<PrimitiveShape>(i), detail) = GlMesh(PrimitiveMesh(static_cast<PrimitiveShape>(i), detail));
  // Stays without attributes: the sky's vertex shader works from gl_VertexID alone.
  GL(glGenVertexArrays(1, &skyVao_));
  GL(glGenVertexArrays(1, &particleVao_));
  GL(glGenBuffers(1, &particleVbo_));
  GL(glGenBuffers(1, &particleIbo_));
  GL(glBindVertexArray(particleVao_));
  GL(glBindBuffer(GL_ARRAY_BUFFER, particleVbo_));
  // Nine floats a vertex: position at byte 0, texture coordinates at 12, colour at 20.
  // DrawParticles must write them in this same order.
  constexpr GLsizei stride = 9 * sizeof(float);
  GL(glEnableVertexAttribArray(0));
  GL(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0)));
  GL(glEnableVertexAttribArray(1));
  GL(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12)));
  GL(glEnableVertexAttribArray(2));
  GL(glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20)));
  // The index buffer binding is stored in the vertex array, so it has to be made while the array
  // is bound. DrawParticles relies on it and binds only the array.
  GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_));
  GL(glBindVertexArray(0));
}

// Stencil is cleared along with depth because DrawShadows marks darkened pixels in it; old marks
// would keep new shadows from showing.
void SceneRenderer::Clear(const Camera& camera) {
  GLbitfield bits = 0;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      break;
    case CameraClear::SolidColor:
      bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      break;
    // Keeps the colour already drawn, so this camera's picture lands on top of it whatever the
    // earlier depths were.
    case CameraClear::DepthOnly:
      bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      break;
    case CameraClear::Nothing:
      break;
  }
  const Color& c = camera.backgroundColor;
  GL(glClearColor(c.r, c.g, c.b, c.a));
  // glClear obeys the write masks, so a mask left closed by earlier drawing would make it skip
  // that buffer.
  GL(glDepthMask(GL_TRUE));
  GL(glStencilMask(0xFF));
  if (bits) GL(glClear(bits));
}

// Call once a frame before Draw and StillKey, which both read the motion record.
void SceneRenderer::BeginFrame(const RenderWorld& world) { motion_.Update(world.meshes); }

// Still takes the settled meshes and Moving the others, so the two passes together cover each mesh
// exactly once, and Whole takes them all.
bool SceneRenderer::InPass(const MeshRenderer* mesh, Pass pass) const {
  return pass == Pass::Whole || (pass == Pass::Still) == motion_.Settled(mesh);
}

// The caller binds the framebuffer and sets the GL viewport; the size given here only shapes the
// projection and the choice of mesh detail. A Moving pass expects the still picture, with its
// depth, to be in the framebuffer already.
void SceneRenderer::Draw(const Camera& camera, const RenderWorld& world, glm::ivec2 viewport, bool shadows, Pass pass) {
  const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1));
  const glm::mat4 projection = camera.ProjectionMatrix(aspect);
  const glm::mat4 viewProjection = projection * camera.ViewMatrix();
  viewProjection_ = viewProjection;
  // Pixels that one world unit covers at depth 1: a projection scale of 2 on a view 960 pixels
  // high gives 960. DetailFor divides this by the real depth.
  pixelsPerUnit_ = projection[1][1] * static_cast<float>(viewport.y) * 0.5f;
  // Clearing in the Moving pass would wipe the still picture it draws over.
  if (pass != Pass::Moving) Clear(camera);
  GL(glEnable(GL_DEPTH_TEST));
  // The sky lies at depth 1, the same as the cleared buffer, so a plain GL_LESS would reject all
  // of it.
  GL(glDepthFunc(GL_LEQUAL));
  GL(glEnable(GL_CULL_FACE));
  GL(glCullFace(GL_BACK));
  GL(glDisable(GL_BLEND));
  BeginLit(camera, world, viewProjection);

  // Opaque meshes near to far by their farthest reach, so the floor and the
  // walls, which reach past everything in the room, draw last and the depth
  // test spares their hidden pixels (software rasterisers gain most).
  // Transparent meshes wait, sorted by their centres; they always draw with
  // what moves, over the still picture.
  std::vector<std::pair<float, const MeshRenderer*>> opaque, transparent;
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  for (const MeshRenderer* m : world.meshes) {
    if (!camera.Sees(m->object().layer)) continue;
    const Material* material = m->activeMaterial();
    if (material && material->transparent) {
      if (pass == Pass::Still) continue;
      // The squared distance sorts the same way and saves a square root.
      const glm::vec3 d = m->transform().position() - eye;
      transparent.emplace_back(glm::dot(d, d), m);
    } else if (InPass(m, pass)) {
      opaque.emplace_back(FarthestDepth(m->transform().WorldMatrix(), eye, forward), m);
    }
  }
  std::sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Figures count as moving whether they move or not, so they are left out of the still picture
  // and drawn afresh over it.
  if (pass != Pass::Still) {
    for (const CharacterFigure* f : world.figures) {
      if (!camera.Sees(f->object().layer)) continue;
      const glm::mat4 root = f->transform().WorldMatrix();
      for (const FigurePart& part : f->Parts()) DrawPlain(part.shape, root * part.local, part.color);
    }
  }
  for (const auto& [distance, m] : opaque) DrawLit(m->mesh, m->transform().WorldMatrix(), m->activeMaterial());
  // The sky fills only what no surface covered: it sits on the far plane.
  if (pass != Pass::Moving && camera.clearFlags == CameraClear::Skybox) DrawSky(camera, world, viewProjection);

  // Shadows come after the opaque surfaces, whose depth hides the parts of a shadow behind them,
  // and before the transparent ones, which blend over the darkened floor.
  if (shadows) DrawShadows(camera, world, viewProjection, pass);

  if (!transparent.empty()) {
    std::sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    GL(glEnable(GL_BLEND));
    GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    // Transparent surfaces are tested against depth but do not write it, so one never cuts away
    // another or the particles that follow.
    GL(glDepthMask(GL_FALSE));
    BeginLit(camera, world, viewProjection);
    for (const auto& [distance, m] : transparent) DrawLit(m->mesh, m->transform().WorldMatrix(), m->activeMaterial());
    GL(glDepthMask(GL_TRUE));
  }
  if (pass != Pass::Still) DrawParticles(camera, world, viewProjection);
  // DrawLit leaves the winding of its last mesh behind, so the GL default is put back for whatever
  // draws next.
  GL(glFrontFace(GL_CCW));
  GL(glDisable(GL_CULL_FACE));
}

// Lists, word by word, what the still picture is made from; equal keys mean the kept picture can
// be used again. Anything new that the Still pass reads must be added here, or an outdated picture
// could stay on screen. The result is never empty, and the Renderer takes an empty key to mean
// that there is none.
std::vector<std::uint32_t> SceneRenderer::StillKey(const Camera& camera, const RenderWorld& world, glm::ivec2 viewport,
                                                   bool shadows) const {
  std::vector<std::uint32_t> key;
  // The exact bits are compared, with no tolerance: the smallest change makes a new key, and so
  // does 0.0 turning into -0.0.
  auto add = [&key](float f) { key.push_back(std::bit_cast<std::uint32_t>(f)); };
  // The low half goes first, so a viewport of 540 by 960, packed below with its width on top, is
  // stored as 960 and then 540.
  auto addWord = [&key](std::uint64_t w) {
    key.insert(key.end(), {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(w >> 32)});
  };
  auto addColor = [&add](const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); };
  const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1));
  const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) add(viewProjection[c][r]);
  for (float f : {camera.transform().position().x, camera.transform().position().y, camera.transform().position().z})
    add(f); // fog and the sky read the eye
  addWord(static_cast<std::uint64_t>(viewport.x) << 32 | static_cast<std::uint32_t>(viewport.y));
  addWord(static_cast<std::uint64_t>(camera.clearFlags) << 32 | static_cast<std::uint32_t>(camera.cullingMask));
  addColor(camera.backgroundColor);
  addWord(shadows ? 1 : 0);
  // Without a main light these nine words are missing, so the key is shorter than any key with
  // one.
  if (const Light* light = world.mainLight()) {
    const glm::vec3 d = light->direction();
    add(d.x), add(d.y), add(d.z), addColor(light->color), add(light->intensity), add(light->shadowStrength);
  }
  addWord(world.lights.size());
  // Missing settings count as default ones, just as BeginLit treats them.
  static const RenderSettings kDefaults;
  const RenderSettings& s = world.activeSettings() ? *world.activeSettings() : kDefaults;
  addColor(s.ambientColor), addWord(s.fog ? 1 : 0), addColor(s.fogColor);
  add(s.fogStart), add(s.fogEnd), add(s.shadowPlaneHeight);
  if (const Material* sky = s.skybox.get())
    addColor(sky->skyColor), addColor(sky->horizonColor), addColor(sky->groundColor);
  // Stands in for all the meshes, whose transforms and materials are not listed one by one.
  addWord(motion_.generation());
  return key;
}

// Runs between opaque meshes, so it hands back depth writes and culling as it found them. While
// the program is not ready, the background colour from Clear shows instead.
void SceneRenderer::DrawSky(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection) {
  if (!sky_.Ready()) return;
  static const Material kDefaultSky;
  const RenderSettings* settings = world.activeSettings();
  const Material* sky = settings && settings->skybox ? settings->skybox.get() : &kDefaultSky;
  sky_.Use();
  SetMatrix(sky_, "uInverseViewProjection", glm::inverse(viewProjection));
  SetVec3(sky_, "uCameraPosition", camera.transform().position());
  SetVec3(sky_, "uSkyColor", Rgb(sky->skyColor));
  SetVec3(sky_, "uHorizonColor", Rgb(sky->horizonColor));
  SetVec3(sky_, "uGroundColor", Rgb(sky->groundColor));
  GL(glDisable(GL_BLEND));
  // The front-face setting is whatever the last mesh needed, and this triangle winds
  // counter-clockwise, so culling could remove the whole sky.
  GL(glDisable(GL_CULL_FACE));
  GL(glDepthMask(GL_FALSE));
  GL(glBindVertexArray(skyVao_));
  GL(glDrawArrays(GL_TRIANGLES, 0, 3));
  GL(glDepthMask(GL_TRUE));
  GL(glEnable(GL_CULL_FACE));
  // The sky program is now in use; with the old pointer kept, DrawLit would skip Use and set its
  // uniforms on the wrong program.
  currentLit_ = nullptr;
  ++stats_.drawCalls;
}

// Uniform values belong to one program, so both lit programs get the camera, light and fog. This
// has to run before DrawLit, which sets only what differs from mesh to mesh.
void SceneRenderer::BeginLit(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection) {
  const Light* light = world.mainLight();
  const RenderSettings* settings = world.activeSettings();
  const RenderSettings defaults;
  const RenderSettings& s = settings ? *settings : defaults;
  for (GlShader& lit : lit_) {
    if (!lit.Ready()) continue;
    lit.Use();
    SetMatrix(lit, "uViewProjection", viewProjection);
    // Without a main light the colour is zero, so only ambient light is left; the downward
    // direction merely gives the shader a valid vector.
    SetVec3(lit, "uLightDirection", light ? light->direction() : glm::vec3(0, -1, 0));
    SetVec3(lit, "uLightColor", light ? Rgb(light->color) * light->intensity : glm::vec3(0));
    SetVec3(lit, "uAmbient", Rgb(s.ambientColor));
    SetVec3(lit, "uCameraPosition", camera.transform().position());
    SetColor(lit, "uFogColor", s.fogColor);
    GL(glUniform1f(lit.Uniform("uFogOn"), s.fog ? 1.0f : 0.0f));
    GL(glUniform2f(lit.Uniform("uFogRange"), s.fogStart, s.fogEnd));
    GL(glUniform1i(lit.Uniform("uTexture"), 0));
  }
  // The loop leaves the last ready program in use, so the first DrawLit is made to choose its own.
  currentLit_ = nullptr;
  GL(glActiveTexture(GL_TEXTURE0));
}

void SceneRenderer::BindTexture(const GlTexture* texture) {
  GL(glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : white_.id()));
}

// Needs BeginLit for the same camera first. A null material means the default one, and a texture
// that cannot be had falls back to the untextured program with the base colour.
void SceneRenderer::DrawLit(PrimitiveShape shape, const glm::mat4& model, const Material* material) {
  static const Material kDefault;
  const Material& m = material ? *material : kDefault;
  const GlTexture* texture = m.mainTexture.empty() ? nullptr : textures_.Get(m.mainTexture, true);
  GlShader& lit = lit_[texture ? 1 : 0];
  // The mesh is simply left out of this picture until its program is ready.
  if (!lit.Ready()) return;
  if (&lit != currentLit_) lit.Use(), currentLit_ = &lit;
  SetMatrix(lit, "uModel", model);
  const glm::mat3 basis(model);
  // The inverse transpose keeps normals upright on unevenly scaled shapes: a stretch by 2 along X
  // halves a normal's X part instead of doubling it. The shader restores the length.
  GL(glUniformMatrix3fv(lit.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(glm::inverseTranspose(basis))));
  SetColor(lit, "uColor", m.baseColor);
  SetVec3(lit, "uEmission", Rgb(m.emissionColor));
  GL(glUniform1f(lit.Uniform("uLit"), m.shader == MaterialShader::Lit ? 1.0f : 0.0f));
  // The untextured program never reads its texture coordinates, so it does not need the transform.
  if (texture) {
    GL(glUniform4f(lit.Uniform("uUvTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                   m.mainTextureOffset.y));
    BindTexture(texture);
  }
  // Our view flips Z, so outward faces wind clockwise on screen; a mirrored
  // model flips them back.
  GL(glFrontFace(glm::determinant(basis) < 0 ? GL_CCW : GL_CW));
  Mesh(shape, DetailFor(model)).Draw();
  ++stats_.drawCalls;
}

GlMesh& SceneRenderer::Mesh(PrimitiveShape shape, MeshDetail detail) {
  return meshes_[detail == MeshDetail::Low ? 1 : 0][static_cast<std::size_t>(shape)];
}

MeshDetail SceneRenderer::DetailFor(const glm::mat4& model) const {
  // Round shapes turn about their Y axis: their width across X and Z decides
  // how many segments a smooth outline needs on screen.
  constexpr float kLowDetailPixels = 32;
  const float width = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
  // For a perspective view w is the distance ahead of the eye. With 960 pixels per unit, a shape 1
  // wide is 48 pixels at depth 20 and stays Full, but 24 at depth 40 and turns Low. The lower
  // bound prevents division by zero or a negative depth; shapes at or behind the eye then come out
  // huge and, unless tiny, Full.
  const float depth = std::max((viewProjection_ * model[3]).w, 1e-3f); // 1 for orthographic views
  return width * pixelsPerUnit_ / depth < kLowDetailPixels ? MeshDetail::Low : MeshDetail::Full;
}

void SceneRenderer::DrawPlain(PrimitiveShape shape, const glm::mat4& model, const Color& color) {
  Material m;
  m.baseColor = color;
  DrawLit(shape, model, &m);
}

// Draws each caster a second time, pressed flat onto the floor plane along the main light; other
// lights cast nothing. It leaves blending off and culling on, as the opaque drawing had them.
void SceneRenderer::DrawShadows(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection,
                                Pass pass) {
  const Light* light = world.mainLight();
  if (!light || !shadow_.Ready()) return;
  const glm::vec3 l = light->direction();
  if (l.y > -0.1f) return; // light from the side or below throws no floor shadow
  const RenderSettings* settings = world.activeSettings();
  // The small lift keeps the shadow from flickering against a floor at exactly the same height.
  const float h = (settings ? settings->shadowPlaneHeight : 0.0f) + 0.002f;
  // Projects every point along the light onto the plane y = h.
  glm::mat4 flatten(1);
  // A point slides along the light until its height is h. With light (0.6, -0.8, 0) and h = 0, a
  // point 2 up moves 2 * 0.75 = 1.5 along X and lands at y = 0.
  flatten[1] = glm::vec4(-l.x / l.y, 0, -l.z / l.y, 0);
  flatten[3] = glm::vec4(l.x / l.y * h, h, l.z / l.y * h, 1);

  shadow_.Use();
  SetMatrix(shadow_, "uViewProjection", viewProjection);
  GL(glUniform1f(shadow_.Uniform("uStrength"), std::clamp(light->shadowStrength, 0.0f, 1.0f)));
  GL(glEnable(GL_BLEND));
  // The alpha factors keep the target's own alpha, so a shadow does not make a render texture
  // see-through.
  GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE));
  GL(glDepthMask(GL_FALSE));
  // Flattening turns a solid into a sheet whose faces may wind either way, so both sides have to
  // be drawn.
  GL(glDisable(GL_CULL_FACE));
  // The stencil lets each pixel darken once where shadows overlap.
  GL(glEnable(GL_STENCIL_TEST));
  // Only pixels still at 0 pass, and drawing one raises it to 1, so a second shadow there is
  // refused.
  GL(glStencilFunc(GL_EQUAL, 0, 0xFF));
  GL(glStencilOp(GL_KEEP, GL_KEEP, GL_INCR));
  // Flattened dark shapes: the coarse meshes make the same outline.
  auto cast = [&](PrimitiveShape shape, const glm::mat4& model) {
    SetMatrix(shadow_, "uModel", flatten * model);
    Mesh(shape, MeshDetail::Low).Draw();
    ++stats_.drawCalls;
  };
  // Transparency is not looked at here: a settled transparent mesh casts its shadow in the Still
  // pass, although its surface is drawn in the Moving one.
  for (const MeshRenderer* m : world.meshes)
    if (m->castShadows && camera.Sees(m->object().layer) && InPass(m, pass))
      cast(m->mesh, m->transform().WorldMatrix());
  for (const CharacterFigure* f : world.figures) {
    if (pass == Pass::Still || !camera.Sees(f->object().layer)) continue;
    const glm::mat4 root = f->transform().WorldMatrix();
    for (const FigurePart& part : f->Parts()) cast(part.shape, root * part.local);
  }
  GL(glDisable(GL_STENCIL_TEST));
  GL(glDepthMask(GL_TRUE));
  GL(glDisable(GL_BLEND));
  GL(glEnable(GL_CULL_FACE));
  currentLit_ = nullptr;
}

// Builds camera-facing quads on the processor and draws each system with one call. currentLit_ is
// not reset here, which holds only because particles come last in Draw and the next Draw starts
// with BeginLit.
void SceneRenderer::DrawParticles(const Camera& camera, const RenderWorld& world, const glm::mat4& viewProjection) {
  if (!particle_.Ready()) return;
  const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
  // GL state is changed at the first system that has something to show, and put back at the end
  // only if that happened.
  bool begun = false;
  for (const ParticleSystem* ps : world.particles) {
    if (ps->particles().empty() || !camera.Sees(ps->object().layer)) continue;
    particleVertices_.clear();
    const glm::mat4 toWorld = ps->worldSpace ? glm::mat4(1) : ps->transform().WorldMatrix();
    for (const Particle& p : ps->particles()) {
      // Only the centre goes through the transform, so scaling the object spreads its particles
      // apart without enlarging them.
      const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1));
      const float half = ps->SizeAt(p) * 0.5f;
      const Color c = ps->ColorAt(p);
      const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const glm::vec2& k : corners) {
        const glm::vec3 v = centre + (right * k.x + up * k.y) * half;
        // The vertical texture coordinate is flipped: the top left corner (-1, 1) gets (0, 0), the
        // start of the picture.
        particleVertices_.insert(particleVertices_.end(),
                                 {v.x, v.y, v.z, k.x * 0.5f + 0.5f, 0.5f - k.y * 0.5f, c.r, c.g, c.b, c.a});
      }
    }
    const std::size_t quads = ps->particles().size();
    if (!begun) {
      particle_.Use();
      SetMatrix(particle_, "uViewProjection", viewProjection);
      GL(glUniform1i(particle_.Uniform("uTexture"), 0));
      GL(glEnable(GL_BLEND));
      GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
      GL(glDepthMask(GL_FALSE));
      GL(glDisable(GL_CULL_FACE));
      GL(glBindVertexArray(particleVao_));
      begun = true;
    }
    GL(glBindBuffer(GL_ARRAY_BUFFER, particleVbo_));
    GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                    particleVertices_.data(), GL_STREAM_DRAW));
    // Indices follow the same pattern for every system, so one buffer serves all and is rebuilt
    // only to grow. Doubling saves a rebuild for each small increase: 100 quads make room for 200,
    // and quad 1 uses vertices 4, 5, 6, 4, 6, 7.
    if (quads > particleCapacity_) {
      particleCapacity_ = quads * 2;
      std::vector<std::uint32_t> indices;
      for (std::uint32_t q = 0; q < particleCapacity_; ++q)
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
      // Reaches particleIbo_ through the bound vertex array, so it must stay after the setup block
      // above.
      GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                      GL_STATIC_DRAW));
    }
    const Material* material = ps->material.get();
    const GlTexture* texture =
        material && !material->mainTexture.empty() ? textures_.Get(material->mainTexture) : nullptr;
    // Without a texture the white pixel leaves the particle's colour unchanged, and uSoft below
    // gives it a round shape.
    BindTexture(texture);
    GL(glUniform1f(particle_.Uniform("uSoft"), texture ? 0.0f : 1.0f));
    GL(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr));
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(quads);
  }
  if (begun) {
    GL(glDepthMask(GL_TRUE));
    GL(glDisable(GL_BLEND));
    GL(glBindVertexArray(0));
  }
}

} // namespace eng::gl
