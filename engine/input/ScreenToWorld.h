#pragma once
// Screen points to world points and back, given a camera's view-projection
// matrix and the screen size. Cameras belong to another module, so these take
// the matrix rather than a camera. Screen points are pixels, origin
// bottom-left, y up (see Finger). Results are empty when the ray misses the
// plane (parallel to it, or the plane lies behind the camera).
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Ray {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1}; // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct ScreenToWorld {
  // The ray from the near plane through a screen point.
  static Ray ScreenRay(glm::vec2 screen, glm::vec2 screenSize, const glm::mat4& viewProjection);
  // Where that ray meets the plane through `planePoint` with normal `planeNormal`.
  static std::optional<glm::vec3> OnPlane(glm::vec2 screen, glm::vec2 screenSize, const glm::mat4& viewProjection,
                                          glm::vec3 planePoint, glm::vec3 planeNormal);
  // The world movement on the plane between two screen points (a drag).
  static std::optional<glm::vec3> DeltaOnPlane(glm::vec2 fromScreen, glm::vec2 toScreen, glm::vec2 screenSize,
                                               const glm::mat4& viewProjection, glm::vec3 planePoint,
                                               glm::vec3 planeNormal);
  // Screen pixels of a world point; empty behind the camera.
  static std::optional<glm::vec2> WorldToScreen(glm::vec3 world, glm::vec2 screenSize, const glm::mat4& viewProjection);
};

} // namespace eng
