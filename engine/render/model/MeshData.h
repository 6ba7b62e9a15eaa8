#pragma once
// Triangle meshes the renderer can draw, and the built-in primitive shapes.
//
// Every primitive fits the unit cube centred on its origin (so an object's
// scale is its size in world units), except the plane, a 1 x 1 square in XZ
// facing +Y, and the quad, a 1 x 1 square in XY facing -Z (towards a camera
// that looks along +Z). Triangles wind so that cross(b - a, c - a) points
// out of the surface, along the vertex normals. Primitive meshes are built
// once and shared; they never change.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"

namespace eng {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices; // three per triangle
};

enum class PrimitiveShape : std::uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Quad };
inline constexpr int kPrimitiveShapeCount = 6;

// Round shapes come cut finely (Full) or with half the segments and rings
// (Low) for what looks small on screen and for shadows.
enum class MeshDetail : std::uint8_t { Full, Low };

// The shared mesh of a shape.
const MeshData& PrimitiveMesh(PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);

} // namespace eng

ENG_ENUM_NAMES(eng::PrimitiveShape,
               {{eng::PrimitiveShape::Box, "Box"},
                {eng::PrimitiveShape::Sphere, "Sphere"},
                {eng::PrimitiveShape::Cylinder, "Cylinder"},
                {eng::PrimitiveShape::Capsule, "Capsule"},
                {eng::PrimitiveShape::Plane, "Plane"},
                {eng::PrimitiveShape::Quad, "Quad"}});
