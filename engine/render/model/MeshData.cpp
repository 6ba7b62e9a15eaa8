#include "engine/render/model/MeshData.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

// How finely round shapes are cut: segments around the Y axis, rings from
// pole to pole of a sphere.
struct Tessellation {
  int segments, rings;
};
constexpr Tessellation kFull{24, 12}, kLow{12, 6};

// Adds a quad a-b-c-d (counter-clockwise seen from outside).
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: its normal and two in-face axes u, v with cross(u, v) = normal.
  const std::array<std::array<glm::vec3, 3>, 6> faces{{
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
      {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
      {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
      {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
  }};
  for (const auto& [n, u, v] : faces) {
    const glm::vec3 c = n * h;
    AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
  }
  return m;
}

// A surface of revolution about Y: `profile` gives (radius, y) from bottom to
// top, `normal` the profile's outward normal in the (radial, y) plane.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;
  float v;
};

void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const auto& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 dir{std::sin(a), 0, std::cos(a)};
      m.vertices.push_back({dir * p.radius + glm::vec3(0, p.y, 0),
                            glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0)),
                            {static_cast<float>(s) / static_cast<float>(segments), p.v}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s + 1 < row; ++s) {
      const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      // Bottom row a, b; top row c, d: outward winding is a, b, d and a, d, c.
      for (std::uint32_t i : {a, b, d, a, d, c}) m.indices.push_back(i);
    }
  }
  // Drop triangles collapsed at the poles (zero radius rows).
  std::vector<std::uint32_t> kept;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const auto& p0 = m.vertices[m.indices[t]].position;
    const auto& p1 = m.vertices[m.indices[t + 1]].position;
    const auto& p2 = m.vertices[m.indices[t + 2]].position;
    if (glm::length(glm::cross(p1 - p0, p2 - p0)) > 1e-9f)
      kept.insert(kept.end(), m.indices.begin() + t, m.indices.begin() + t + 3);
  }
  m.indices = std::move(kept);
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& m, float y, float radius, float facing, int segments) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n{0, facing, 0};
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back(
        {{std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t a = centre + 1 + s, b = a + 1;
    if (facing > 0) m.indices.insert(m.indices.end(), {centre, a, b});
    else m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

std::vector<ProfilePoint> Arc(float radius, float centreY, float fromAngle, float toAngle, int steps, float v0,
                              float v1) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = fromAngle + (toAngle - fromAngle) * t;              // angle from the equator, radians
    const float c = std::abs(std::cos(a)) < 1e-6f ? 0.0f : std::cos(a); // exact poles
    out.push_back({c * radius, centreY + std::sin(a) * radius, {c, std::sin(a)}, v0 + (v1 - v0) * t});
  }
  return out;
}

MeshData Sphere(Tessellation t) {
  MeshData m;
  AddRevolution(m, Arc(0.5f, 0, -glm::half_pi<float>(), glm::half_pi<float>(), t.rings, 0, 1), t.segments);
  return m;
}

MeshData Cylinder(Tessellation t) {
  MeshData m;
  AddRevolution(m, {{0.5f, -0.5f, {1, 0}, 0}, {0.5f, 0.5f, {1, 0}, 1}}, t.segments);
  AddDisc(m, 0.5f, 0.5f, 1, t.segments);
  AddDisc(m, -0.5f, 0.5f, -1, t.segments);
  return m;
}

// Radius 0.25: half the unit cube's width, the rest of the height is the body.
MeshData Capsule(Tessellation t) {
  MeshData m;
  const float r = 0.25f, half = 0.5f - r;
  auto profile = Arc(r, -half, -glm::half_pi<float>(), 0, t.rings / 2, 0, 0.25f);
  auto top = Arc(r, half, 0, glm::half_pi<float>(), t.rings / 2, 0.75f, 1);
  profile.insert(profile.end(), top.begin(), top.end());
  AddRevolution(m, profile, t.segments);
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  // Texture coordinates run with +X and +Z.
  m.vertices[0].uv = {0, 0};
  m.vertices[1].uv = {0, 1};
  m.vertices[2].uv = {1, 1};
  m.vertices[3].uv = {1, 0};
  return m;
}

MeshData Quad() {
  MeshData m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  m.vertices[0].uv = {0, 0};
  m.vertices[1].uv = {0, 1};
  m.vertices[2].uv = {1, 1};
  m.vertices[3].uv = {1, 0};
  return m;
}

} // namespace

const MeshData& PrimitiveMesh(PrimitiveShape shape, MeshDetail detail) {
  using Shapes = std::array<MeshData, kPrimitiveShapeCount>;
  static const Shapes full{Box(), Sphere(kFull), Cylinder(kFull), Capsule(kFull), Plane(), Quad()};
  static const Shapes low{Box(), Sphere(kLow), Cylinder(kLow), Capsule(kLow), Plane(), Quad()};
  const Shapes& meshes = detail == MeshDetail::Low ? low : full;
  const auto index = static_cast<std::size_t>(shape);
  return meshes[index < meshes.size() ? index : 0];
}

} // namespace eng
