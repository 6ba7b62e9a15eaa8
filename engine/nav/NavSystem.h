#pragma once
// The agents' world: the navigation mesh they walk on and the Detour crowd
// that steers them. An engine module: Engine::Current().Module<NavSystem>().
//
// Once a frame, in the tween phase (after routines have set destinations):
//   1. agents that someone else moved (placed at a spawn point) are put
//      into the crowd where they now stand, dropping any walk;
//   2. when any agent walks, the crowd takes one step (path requests,
//      steering, avoidance, movement); a room where nobody walks costs
//      nothing;
//   3. each agent that came within its stopping distance of its path's end
//      stops there and reports it reached; transforms follow the agents and
//      turn towards where they go.
// One mesh is live at a time: the last surface that built one. Agents move
// to a new mesh where they stand.
#include <memory>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

class dtCrowd;
struct dtObstacleAvoidanceParams;

namespace eng {

class Engine;
class NavAgent;

class NavSystem {
public:
  static constexpr int kMaxAgents = 32;

  explicit NavSystem(Engine& engine);
  ~NavSystem();
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  // Makes `mesh` the live mesh for `owner` (a surface); ClearNavMesh drops
  // it when that owner still holds it.
  void SetNavMesh(std::shared_ptr<const NavMesh> mesh, const void* owner);
  void ClearNavMesh(const void* owner);
  const NavMesh* navMesh() const { return mesh_.get(); }

  // The mesh last built from exactly these boxes and settings, or null: the
  // room is built again on every game scene load, and rarely differs.
  std::shared_ptr<const NavMesh> Built(const std::vector<NavBox>& boxes, const NavBuildSettings& settings) const;
  void RememberBuilt(std::vector<NavBox> boxes, const NavBuildSettings& settings, std::shared_ptr<const NavMesh> mesh);
  dtCrowd* crowd() const { return crowd_; }

  void Join(NavAgent* agent);
  void Leave(NavAgent* agent);
  void Update(float deltaTime);

  // Agent side: puts the agent into the crowd where its object stands (when
  // it is not there yet or was moved), stops it, or hands it new settings.
  void Sync(NavAgent* agent);
  void StopAgent(int crowdIndex);
  void PushParams(const NavAgent& agent);
  int crowdSteps() const { return crowdSteps_; } // steps taken so far (idle frames take none)
  // The obstacle avoidance the crowd runs with, applied to Detour's defaults.
  static void TuneAvoidance(dtObstacleAvoidanceParams& params);

private:
  void RebuildCrowd();
  bool AnyoneWalks() const;
  void Finish(NavAgent& agent, float deltaTime);

  Engine& engine_;
  int hook_ = 0;
  std::shared_ptr<const NavMesh> mesh_;
  const void* owner_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavAgent*> agents_;
  int crowdSteps_ = 0;
  std::vector<NavBox> builtBoxes_;
  NavBuildSettings builtSettings_;
  std::shared_ptr<const NavMesh> built_;
};

} // namespace eng
