/*
 * Passes one agent's walking orders to the Detour crowd and reads its progress back. OnEnable
 * joins the NavSystem, RequestPath hands the crowd a target, and the getters look the crowd's
 * agent up afresh on each call by crowdIndex_. The flag walking_ decides what counts as reached,
 * and NavSystem, a friend, can change it and the other private state too.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>

#include <fmt/format.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSystem.h"

namespace eng {

namespace {

NavSystem* System() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<NavSystem>() : nullptr;
}

const dtCrowdAgent* CrowdAgent(int index) {
  NavSystem* system = System();
  return system && system->crowd() && index >= 0 ? system->crowd()->getAgent(index) : nullptr;
}

std::string At(const glm::vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

} // namespace

bool NavAgent::RequestPath() {
  NavSystem* system = System();
  if (system) system->Sync(this);
  const dtCrowdAgent* agent = CrowdAgent(crowdIndex_);
  // The failure state is set first, so each early return below leaves the agent Invalid and
  // counted as reached.
  status_ = NavPathStatus::Invalid;
  walking_ = false;
  if (!agent || agent->state == DT_CROWDAGENT_STATE_INVALID) {
    Log::Warning(fmt::format("NavAgent '{}': not on a navigation mesh; it stays at {}", object().name,
                             At(transform().position())));
    return false;
  }
  // The search box grows with the body but not below 0.5 sideways: radius 0.1 gives 0.5, radius
  // 0.4 gives 0.8.
  const glm::vec3 halfExtents(std::max(radius * 2, 0.5f), 2.0f, std::max(radius * 2, 0.5f));
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success even when the box holds no polygon and then leaves ref at 0, so both
  // are tested.
  if (dtStatusFailed(
          system->navMesh()->query()->findNearestPoly(&destination_.x, &halfExtents.x, &filter, &ref, nearest)) ||
      !ref) {
    Log::Warning(fmt::format("NavAgent '{}': nothing to walk on near {}; it stays where it is", object().name,
                             At(destination_)));
    return false;
  }
  if (!system->crowd()->requestMoveTarget(crowdIndex_, ref, nearest)) return false;
  // Complete is provisional, as the crowd has only taken the request and has not planned the path
  // yet.
  status_ = NavPathStatus::Complete;
  walking_ = true;
  // The stuck watch starts afresh, or time left from an earlier walk would count against this one.
  stuckSeconds_ = 0;
  lastMoved_ = transform().position();
  return true;
}

void NavAgent::Stop() {
  walking_ = false;
  if (NavSystem* system = System(); system && system->crowd() && crowdIndex_ >= 0) system->StopAgent(crowdIndex_);
}

void NavAgent::SetMaxSpeed(float speed) {
  maxSpeed = std::max(speed, 0.0f);
  PushParams();
}

void NavAgent::PushParams() {
  if (NavSystem* system = System(); system && system->crowd() && crowdIndex_ >= 0) system->PushParams(*this);
}

glm::vec3 NavAgent::velocity() const {
  const dtCrowdAgent* agent = CrowdAgent(crowdIndex_);
  return agent ? glm::vec3(agent->vel[0], agent->vel[1], agent->vel[2]) : glm::vec3(0);
}

bool NavAgent::pathPending() const {
  const dtCrowdAgent* agent = CrowdAgent(crowdIndex_);
  return walking_ && agent &&
      (agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
       agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
       agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

// Also true after Stop or a refused request, so it does not prove arrival.
bool NavAgent::reachedDestination() const { return !walking_; }

float NavAgent::remainingDistance() const {
  const dtCrowdAgent* agent = CrowdAgent(crowdIndex_);
  // Also 0 while the path is still pending.
  if (!walking_ || !agent || agent->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  const float* end = agent->corridor.getTarget();
  return glm::length(glm::vec3(end[0] - agent->npos[0], end[1] - agent->npos[1], end[2] - agent->npos[2]));
}

void NavAgent::OnEnable() { Engine::Current().Module<NavSystem>().Join(this); }

void NavAgent::OnDisable() {
  if (NavSystem* system = System()) system->Leave(this);
  walking_ = false;
}

} // namespace eng
