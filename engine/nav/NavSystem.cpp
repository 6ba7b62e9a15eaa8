#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <recastnavigation/DetourCrowd.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace eng {
namespace {

constexpr float kMaxAgentRadius = 1.0f;
constexpr float kMovedFar = 1e-3f;    // units an object may drift before it counts as moved from outside
constexpr float kHeadway = 0.1f;      // units a walker must move to count as getting somewhere
constexpr float kStuckSeconds = 1.5f; // that long without it ends the walk

dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(agent.radius, 0.01f, kMaxAgentRadius);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.01f);
  p.maxSpeed = std::max(agent.maxSpeed, 0.0f);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  // No separation: Detour pushes apart every pair within the query range
  // (a few metres here), which holds a walker short of a point near someone
  // sitting at the desk. Avoidance and collisions keep agents apart.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (agent.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return p;
}

float YawOf(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace

NavSystem::NavSystem(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Tweens, [this] { Update(Time::deltaTime()); });
}

NavSystem::~NavSystem() {
  engine_.RemoveHook(hook_);
  dtFreeCrowd(crowd_);
}

void NavSystem::RebuildCrowd() {
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  for (NavAgent* agent : agents_) {
    agent->crowdIndex_ = -1;
    agent->walking_ = false;
  }
  if (!mesh_) return;
  crowd_ = dtAllocCrowd();
  if (!crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->mesh())) {
    Log::Error("NavSystem: the crowd could not start on the navigation mesh");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  TuneAvoidance(avoidance);
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

// One cheap avoidance setting for a handful of agents in a room. It looks a
// second ahead, so walls near the path and the end of it barely slow an
// agent down, while someone standing in the way is still walked around.
void NavSystem::TuneAvoidance(dtObstacleAvoidanceParams& params) {
  params.adaptiveDivs = 5;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 1;
  params.horizTime = 1.0f;
  params.weightToi = 1.5f;
}

void NavSystem::Join(NavAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavSystem::Leave(NavAgent* agent) {
  if (crowd_ && agent->crowdIndex_ >= 0) crowd_->removeAgent(agent->crowdIndex_);
  agent->crowdIndex_ = -1;
  std::erase(agents_, agent);
}

void NavSystem::Sync(NavAgent* agent) {
  if (!crowd_) return;
  const glm::vec3 at = agent->transform().position();
  if (agent->crowdIndex_ >= 0 && glm::length(at - agent->placed_) <= kMovedFar) return;
  if (agent->crowdIndex_ >= 0) crowd_->removeAgent(agent->crowdIndex_);
  const dtCrowdAgentParams params = ParamsOf(*agent);
  agent->crowdIndex_ = crowd_->addAgent(&at.x, &params);
  agent->placed_ = at;
  agent->walking_ = false;
  if (agent->crowdIndex_ < 0)
    Log::Warning(fmt::format("NavSystem: no room for the agent '{}' ({} at most)", agent->object().name, kMaxAgents));
}

void NavSystem::StopAgent(int crowdIndex) {
  crowd_->resetMoveTarget(crowdIndex);
  dtCrowdAgent* agent = crowd_->getEditableAgent(crowdIndex);
  for (float* v : {agent->vel, agent->nvel, agent->dvel}) v[0] = v[1] = v[2] = 0;
}

void NavSystem::PushParams(const NavAgent& agent) {
  const dtCrowdAgentParams params = ParamsOf(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

bool NavSystem::AnyoneWalks() const {
  return std::any_of(agents_.begin(), agents_.end(),
                     [](const NavAgent* a) { return a->walking_ && a->crowdIndex_ >= 0; });
}

void NavSystem::Update(float deltaTime) {
  if (!crowd_ || agents_.empty()) return;
  for (NavAgent* agent : agents_) Sync(agent);
  if (!AnyoneWalks() || deltaTime <= 0) return;
  crowd_->update(deltaTime, nullptr);
  ++crowdSteps_;
  for (NavAgent* agent : agents_)
    if (agent->crowdIndex_ >= 0) Finish(*agent, deltaTime);
}

// Stops an agent that arrived, and moves and turns its object.
void NavSystem::Finish(NavAgent& agent, float deltaTime) {
  const dtCrowdAgent* a = crowd_->getAgent(agent.crowdIndex_);
  if (agent.walking_) {
    if (a->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      agent.walking_ = false;
      agent.status_ = NavPathStatus::Invalid;
      Log::Warning(fmt::format("NavAgent '{}': no path found; it stays where it is", agent.object().name));
    } else if (a->targetState == DT_CROWDAGENT_TARGET_VALID) {
      agent.status_ = a->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
      const float* end = a->corridor.getTarget();
      const float dx = end[0] - a->npos[0], dz = end[2] - a->npos[2];
      const float remaining = std::sqrt(dx * dx + dz * dz);
      const glm::vec3 at(a->npos[0], a->npos[1], a->npos[2]);
      if (glm::length(at - agent.lastMoved_) > kHeadway) {
        agent.lastMoved_ = at;
        agent.stuckSeconds_ = 0;
      } else {
        agent.stuckSeconds_ += deltaTime;
      }
      if (remaining <= std::max(agent.stoppingDistance, 0.02f)) {
        StopAgent(agent.crowdIndex_);
        agent.walking_ = false;
        if (agent.status_ == NavPathStatus::Partial)
          Log::Warning(fmt::format("NavAgent '{}': cannot reach its destination; it stopped as near as it could",
                                   agent.object().name));
      } else if (agent.stuckSeconds_ > kStuckSeconds) {
        // Wedged (in a gap too narrow to steer through, or by others in the
        // way): a walk that never ends would hold everything waiting on it.
        StopAgent(agent.crowdIndex_);
        agent.walking_ = false;
        agent.status_ = NavPathStatus::Partial;
        Log::Warning(fmt::format("NavAgent '{}': stuck on its way; it stopped where it is", agent.object().name));
      }
    }
  }
  const glm::vec3 at(a->npos[0], a->npos[1], a->npos[2]);
  agent.transform().SetPosition(at);
  agent.placed_ = agent.transform().position();
  const float speed = std::sqrt(a->vel[0] * a->vel[0] + a->vel[2] * a->vel[2]);
  if (!agent.updateRotation || speed < 0.05f) return;
  const float current = YawOf(agent.transform().rotation());
  const float wanted = glm::degrees(std::atan2(a->vel[0], a->vel[2]));
  const float turn = std::remainder(wanted - current, 360.0f);
  const float step = std::clamp(turn, -agent.angularSpeed * deltaTime, agent.angularSpeed * deltaTime);
  agent.transform().SetRotation(glm::angleAxis(glm::radians(current + step), glm::vec3(0, 1, 0)));
}

} // namespace eng
