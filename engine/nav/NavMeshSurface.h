#pragma once
// Where agents may walk, authored on the room: a NavMeshSurface on the
// room's root builds the navigation mesh from the NavGround boxes (floors)
// and NavObstacle boxes (furniture, walls) among its active descendants,
// once, before its first update, and makes it the live mesh (NavSystem).
// Disabling the surface takes its mesh away; Build() builds it again after
// furniture moved. Boxes are given in their object's own space, so they
// move, turn and scale with it. The same boxes give the same mesh: a room
// loaded again reuses the mesh it built last time.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshBuilder.h"

namespace eng {

class NavMeshSurface : public Component {
public:
  ENG_TYPE(NavMeshSurface)
  NavBuildSettings settings;

  // Builds and installs the mesh; false (and an error naming the surface)
  // when nothing walkable results.
  bool Build();
  // The boxes it builds from: its active descendants' grounds and obstacles
  // in world space.
  std::vector<NavBox> Boxes() const;
  double lastBuildMilliseconds() const { return buildMs_; }
  int polygonCount() const { return polygons_; }

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  double buildMs_ = 0;
  int polygons_ = 0;
};

// Ground: the top face of a box; the default is a 1 x 1 square at the
// object's origin (a plane primitive).
class NavGround : public Component {
public:
  ENG_TYPE(NavGround)
  glm::vec3 center{0};     ///< Box centre in the object's space. [units]
  glm::vec3 size{1, 0, 1}; ///< Box size in the object's space; its top is the ground. [units, >= 0]
};

// Something agents walk around: a box, by default the unit cube standing on
// the object's origin.
class NavObstacle : public Component {
public:
  ENG_TYPE(NavObstacle)
  glm::vec3 center{0, 0.5f, 0}; ///< Box centre in the object's space. [units]
  glm::vec3 size{1};            ///< Box size in the object's space. [units, >= 0]
};

} // namespace eng
