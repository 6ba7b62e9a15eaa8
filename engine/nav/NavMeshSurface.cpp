/*
 * Gathers the ground and obstacle boxes under a surface, gets a mesh for them and makes it the
 * live one. Build asks NavSystem for a mesh already made from the same boxes and settings and runs
 * the builder only when there is none. OnStart makes the first build, OnDisable withdraws the mesh
 * and a later OnEnable builds again.
 */
#include "engine/nav/NavMeshSurface.h"

#include <chrono>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"

namespace eng {

ENG_REFLECT(NavMeshSurface, Component) { f("settings", &NavMeshSurface::settings); }
ENG_REFLECT(NavGround, Component) { f("center", &NavGround::center)("size", &NavGround::size); }
ENG_REFLECT(NavObstacle, Component) { f("center", &NavObstacle::center)("size", &NavObstacle::size); }
ENG_REFLECT(NavAgent, Component) {
  f("radius", &NavAgent::radius)("height", &NavAgent::height)("maxSpeed", &NavAgent::maxSpeed)(
      "acceleration", &NavAgent::acceleration)("angularSpeed", &NavAgent::angularSpeed)(
      "stoppingDistance", &NavAgent::stoppingDistance)("updateRotation", &NavAgent::updateRotation)(
      "avoidOthers", &NavAgent::avoidOthers);
}

void NavBuildSettings::Reflect(Fields<NavBuildSettings>& f) {
  f("cellSize", &NavBuildSettings::cellSize)("cellHeight", &NavBuildSettings::cellHeight)(
      "agentRadius", &NavBuildSettings::agentRadius)("agentHeight", &NavBuildSettings::agentHeight)(
      "agentMaxClimb", &NavBuildSettings::agentMaxClimb)("maxSlope", &NavBuildSettings::maxSlope);
}

namespace {

glm::mat4 BoxWorld(const Component& c, const glm::vec3& center, const glm::vec3& size) {
  // Scaling comes last, so the centre is not multiplied by the size: centre y 0.5 with height 2
  // puts the top at 1.5.
  return glm::scale(glm::translate(c.transform().WorldMatrix(), center), size);
}

} // namespace

std::vector<NavBox> NavMeshSurface::Boxes() const {
  std::vector<NavBox> boxes;
  for (const NavGround* g : object().GetComponentsInChildren<NavGround>())
    if (g->enabled()) boxes.push_back({BoxWorld(*g, g->center, g->size), true});
  for (const NavObstacle* o : object().GetComponentsInChildren<NavObstacle>())
    if (o->enabled()) boxes.push_back({BoxWorld(*o, o->center, o->size), false});
  return boxes;
}

bool NavMeshSurface::Build() {
  const auto start = std::chrono::steady_clock::now();
  std::vector<NavBox> boxes = Boxes();
  NavSystem& system = Engine::Current().Module<NavSystem>();
  std::shared_ptr<const NavMesh> mesh = system.Built(boxes, settings);
  if (!mesh) {
    std::string error;
    mesh = NavMesh::Build(boxes, settings, error);
    // A failed build leaves the live mesh and the figures of the last good build as they were.
    if (!mesh) {
      Log::Error(fmt::format("NavMeshSurface '{}': no navigation mesh: {}", object().name, error));
      return false;
    }
    system.RememberBuilt(std::move(boxes), settings, mesh);
  }
  // The time includes gathering the boxes and the lookup, so a reused mesh is timed as well.
  buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Read before `mesh` is moved away below.
  polygons_ = mesh->polygonCount();
  system.SetNavMesh(std::move(mesh), this);
  return true;
}

void NavMeshSurface::OnStart() { Build(); }

void NavMeshSurface::OnEnable() {
  // Before the start this does nothing, which leaves the first build to OnStart.
  if (started()) Build(); // enabled again after a disable took the mesh away
}

void NavMeshSurface::OnDisable() {
  // Passes the same surface that Build gave to SetNavMesh.
  if (Engine* engine = Engine::TryCurrent())
    if (auto* system = engine->FindModule<NavSystem>()) system->ClearNavMesh(this);
}

} // namespace eng
