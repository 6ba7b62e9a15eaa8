#pragma once
// Builds a navigation mesh (Recast) from boxes: the tops of walkable boxes
// (floors) are ground, obstacle boxes are solid and never walkable, not
// even on top. Where agents can stand is then the ground minus the
// obstacles, shrunk by the agent's radius, and minus anything lower than
// the agent's height (under a desk). The result is a Detour mesh with its
// query object.
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace eng {

struct NavBuildSettings {
  float cellSize = 0.05f;     ///< Horizontal grid step. [units, > 0]
  float cellHeight = 0.02f;   ///< Vertical grid step. [units, > 0]
  float agentRadius = 0.25f;  ///< Clearance kept from obstacles and edges. [units, >= 0]
  float agentHeight = 1.6f;   ///< Headroom an agent needs. [units, > 0]
  float agentMaxClimb = 0.1f; ///< Highest step walked up. [units, >= 0]
  float maxSlope = 45;        ///< Steepest walkable ground. [degrees, 0..90]
  bool operator==(const NavBuildSettings&) const = default;
  static void Reflect(Fields<NavBuildSettings>& f);
};

// A box as the world matrix of the unit cube centred on its origin.
struct NavBox {
  glm::mat4 world{1};
  bool walkable = false; ///< Its top is ground; else it is an obstacle.
  bool operator==(const NavBox&) const = default;
};

class NavMesh {
public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  dtNavMesh* mesh() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  int polygonCount() const { return polygons_; }
  glm::vec3 boundsMin() const { return min_; }
  glm::vec3 boundsMax() const { return max_; }

  // The nearest point on the mesh within `halfExtents` of `at`; false when none.
  bool NearestPoint(const glm::vec3& at, const glm::vec3& halfExtents, glm::vec3& out) const;

  // Builds from the boxes; null with `error` set when nothing walkable is
  // left or Recast fails.
  static std::unique_ptr<NavMesh> Build(const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                                        std::string& error);

private:
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  int polygons_ = 0;
  glm::vec3 min_{0}, max_{0};
};

} // namespace eng
