/*
 * Converts between screen pixels and world space by way of normalized device coordinates, where
 * both axes run from -1 to 1. ScreenRay unprojects a pixel at the near and far depths, OnPlane
 * intersects that ray with a plane, and DeltaOnPlane subtracts two such hits. WorldToScreen goes
 * the opposite way with the matrix itself.
 */
#include "engine/input/ScreenToWorld.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace eng {
namespace {

glm::vec3 Unproject(const glm::mat4& inverse, glm::vec2 ndc, float depth) {
  glm::vec4 p = inverse * glm::vec4(ndc, depth, 1.0f);
  // The inverse matrix yields homogeneous coordinates, so a perspective camera needs this division
  // to get a world position.
  return glm::vec3(p) / p.w;
}

glm::vec2 ToNdc(glm::vec2 screen, glm::vec2 screenSize) {
  const glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
  return screen / size * 2.0f - 1.0f;
}

} // namespace

Ray ScreenToWorld::ScreenRay(glm::vec2 screen, glm::vec2 screenSize, const glm::mat4& viewProjection) {
  const glm::mat4 inverse = glm::inverse(viewProjection);
  const glm::vec2 ndc = ToNdc(screen, screenSize);
  const glm::vec3 nearPoint = Unproject(inverse, ndc, -1.0f);
  const glm::vec3 farPoint = Unproject(inverse, ndc, 1.0f);
  glm::vec3 dir = farPoint - nearPoint;
  const float len = glm::length(dir);
  return {nearPoint, len > 0 ? dir / len : glm::vec3(0, 0, 1)};
}

std::optional<glm::vec3> ScreenToWorld::OnPlane(glm::vec2 screen, glm::vec2 screenSize, const glm::mat4& viewProjection,
                                                glm::vec3 planePoint, glm::vec3 planeNormal) {
  const Ray ray = ScreenRay(screen, screenSize, viewProjection);
  const float denom = glm::dot(ray.direction, planeNormal);
  if (std::abs(denom) < 1e-6f) return std::nullopt;
  // From a height of 10 looking straight down at a plane at height 0 with its normal up, this is
  // -10 / -1 = 10.
  const float t = glm::dot(planePoint - ray.origin, planeNormal) / denom;
  // Written as a negated comparison so that a not-a-number t is rejected too, along with planes
  // behind the origin.
  if (!(t >= 0) || !std::isfinite(t)) return std::nullopt;
  return ray.origin + ray.direction * t;
}

std::optional<glm::vec3> ScreenToWorld::DeltaOnPlane(glm::vec2 fromScreen, glm::vec2 toScreen, glm::vec2 screenSize,
                                                     const glm::mat4& viewProjection, glm::vec3 planePoint,
                                                     glm::vec3 planeNormal) {
  auto a = OnPlane(fromScreen, screenSize, viewProjection, planePoint, planeNormal);
  auto b = OnPlane(toScreen, screenSize, viewProjection, planePoint, planeNormal);
  if (!a || !b) return std::nullopt;
  return *b - *a;
}

std::optional<glm::vec2> ScreenToWorld::WorldToScreen(glm::vec3 world, glm::vec2 screenSize,
                                                      const glm::mat4& viewProjection) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  // Dividing by a negative w would mirror a point behind the camera onto the screen. Points beyond
  // the screen's edges still give a result, with pixels outside its size.
  if (clip.w <= 1e-6f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc + 1.0f) * 0.5f * screenSize;
}

} // namespace eng
