// Navigation without Recast and Detour (the browser build has no source for
// them): the walkable boxes' bounds stand in for the mesh, and an agent
// walks a straight line to its destination at its top speed, turning as it
// goes. The rules of NavAgent.h otherwise hold: a destination off the
// ground is refused, a walk ends within the stopping distance, and an agent
// moved from outside drops its walk.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSystem.h"

namespace eng {
namespace {

// Sync takes a change of position above this for a move from outside; anything smaller passes as
// rounding.
constexpr float kMovedFar = 1e-3f;

// Null when no engine is current or it has no NavSystem, which RequestPath and OnDisable test for.
NavSystem* System() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<NavSystem>() : nullptr;
}

std::string At(const glm::vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// Drops the height, so distances and headings are measured on the ground plane.
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

// Degrees about the y axis, from -180 to 180, with 0 facing +Z: a quarter turn carries forward to
// (1, 0, 0), and atan2(1, 0) gives 90.
float YawOf(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// Clamps the point into the bounds and accepts it if no axis moved further than its half extent.
// With bounds ending at x = 10 and a half extent of 0.5, x = 10.4 becomes 10 and x = 10.6 is
// refused. On refusal `out` is left untouched.
bool NavMesh::NearestPoint(const glm::vec3& at, const glm::vec3& halfExtents, glm::vec3& out) const {
  const glm::vec3 nearest = glm::clamp(at, min_, max_);
  if (glm::any(glm::greaterThan(glm::abs(nearest - at), halfExtents))) return false;
  out = nearest;
  return true;
}

// One box encloses all walkable boxes, so the space between them counts as ground too. The build
// settings have no effect here.
std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<NavBox>& boxes, const NavBuildSettings&, std::string& error) {
  auto mesh = std::make_unique<NavMesh>();
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const NavBox& box : boxes) {
    if (!box.walkable) continue;
    // The three bits of `corner` pick the signs of x, y and z on a unit cube: 5 is binary 101 and
    // gives (0.5, -0.5, 0.5). All eight are needed because a rotated box can have its extreme at
    // any of them.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec4 p =
          box.world * glm::vec4(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f, 1);
      lo = glm::min(lo, glm::vec3(p));
      hi = glm::max(hi, glm::vec3(p));
    }
    ++mesh->polygons_;
  }
  if (mesh->polygons_ == 0) {
    error = "nothing walkable";
    return nullptr;
  }
  // Both heights become the highest top, so NearestPoint answers on one flat level: tops at 0 and
  // 0.2 give ground at 0.2.
  mesh->min_ = {lo.x, hi.y, lo.z}; // the ground is the tops
  mesh->max_ = hi;
  return mesh;
}

NavSystem::NavSystem(Engine& engine) : engine_(engine) {
  // The hook captures `this`, so the destructor has to remove it before the system goes away.
  hook_ = engine_.AddHook(Phase::Tweens, [this] { Update(Time::deltaTime()); });
}

NavSystem::~NavSystem() { engine_.RemoveHook(hook_); }

// An index of -1 makes the next Sync place the agent afresh; walks under way are dropped and need
// a new RequestPath.
void NavSystem::RebuildCrowd() {
  for (NavAgent* agent : agents_) {
    agent->crowdIndex_ = -1;
    agent->walking_ = false;
  }
}

void NavSystem::TuneAvoidance(dtObstacleAvoidanceParams&) {}

// Joining twice keeps one entry; a second would move the agent twice in each update.
void NavSystem::Join(NavAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavSystem::Leave(NavAgent* agent) {
  agent->crowdIndex_ = -1;
  std::erase(agents_, agent);
}

// Marks an agent as placed on the mesh. Here crowdIndex_ is only a flag, 0 for placed and -1 for
// not, so agents share the value 0. An agent that is new or has left placed_ loses its walk.
void NavSystem::Sync(NavAgent* agent) {
  if (!mesh_) return;
  const glm::vec3 at = agent->transform().position();
  if (agent->crowdIndex_ >= 0 && glm::length(at - agent->placed_) <= kMovedFar) return;
  agent->crowdIndex_ = 0;
  agent->placed_ = at;
  agent->walking_ = false;
}

void NavSystem::StopAgent(int) {}
void NavSystem::PushParams(const NavAgent&) {}

bool NavSystem::AnyoneWalks() const {
  return std::any_of(agents_.begin(), agents_.end(),
                     [](const NavAgent* a) { return a->walking_ && a->crowdIndex_ >= 0; });
}

void NavSystem::Update(float deltaTime) {
  if (!mesh_ || agents_.empty()) return;
  // Comes before the steps, so an agent moved from outside is not carried on along its old walk.
  for (NavAgent* agent : agents_) Sync(agent);
  if (!AnyoneWalks() || deltaTime <= 0) return;
  ++crowdSteps_;
  for (NavAgent* agent : agents_)
    if (agent->walking_ && agent->crowdIndex_ >= 0) Finish(*agent, deltaTime);
}

// Moves a walking agent by one frame, keeping its height, then turns it. At speed 2 over 0.1 s the
// step is 0.2; with a stopping distance of 0.5 and 0.6 remaining, this is the last step and ends
// 0.4 short.
void NavSystem::Finish(NavAgent& agent, float deltaTime) {
  const glm::vec3 at = agent.transform().position();
  const glm::vec3 toEnd = Flat(agent.destination_ - at);
  const float remaining = glm::length(toEnd);
  const float step = std::max(agent.maxSpeed, 0.0f) * deltaTime;
  if (remaining <= std::max(agent.stoppingDistance, 0.02f) + step) {
    // A remaining distance of zero takes the first choice, since the step is never negative here,
    // so the division is not reached with zero.
    agent.transform().SetPosition(remaining <= step ? glm::vec3(agent.destination_.x, at.y, agent.destination_.z)
                                                    : at + toEnd / remaining * step);
    agent.walking_ = false;
  } else {
    agent.transform().SetPosition(at + toEnd / remaining * step);
  }
  // Without this the next Sync would take the agent's own step for an outside move and end the
  // walk.
  agent.placed_ = agent.transform().position();
  if (!agent.updateRotation || remaining < 1e-4f) return;
  const float current = YawOf(agent.transform().rotation());
  const float wanted = glm::degrees(std::atan2(toEnd.x, toEnd.z));
  // The remainder picks the shorter way round: from 170 to -170 the difference of -340 becomes a
  // turn of 20 degrees.
  const float turn = std::remainder(wanted - current, 360.0f);
  const float limit = agent.angularSpeed * deltaTime;
  // Rebuilt from the yaw alone, so any tilt the agent had is lost.
  agent.transform().SetRotation(
      glm::angleAxis(glm::radians(current + std::clamp(turn, -limit, limit)), glm::vec3(0, 1, 0)));
}

bool NavAgent::RequestPath() {
  NavSystem* system = System();
  // An agent enabled since the last update has no place yet; this gives it one before the check
  // below.
  if (system) system->Sync(this);
  status_ = NavPathStatus::Invalid;
  walking_ = false;
  if (!system || !system->navMesh() || crowdIndex_ < 0) {
    Log::Warning(fmt::format("NavAgent '{}': not on a navigation mesh; it stays at {}", object().name,
                             At(transform().position())));
    return false;
  }
  // The sideways reach is twice the radius but at least 0.5: a radius of 0.2 gives 0.5, one of 0.3
  // gives 0.6.
  const glm::vec3 halfExtents(std::max(radius * 2, 0.5f), 2.0f, std::max(radius * 2, 0.5f));
  glm::vec3 nearest;
  if (!system->navMesh()->NearestPoint(destination_, halfExtents, nearest)) {
    Log::Warning(fmt::format("NavAgent '{}': nothing to walk on near {}; it stays where it is", object().name,
                             At(destination_)));
    return false;
  }
  // The walk heads for the accepted point on the ground, which can differ from the one the caller
  // set.
  destination_ = nearest;
  status_ = NavPathStatus::Complete;
  walking_ = true;
  return true;
}

void NavAgent::Stop() { walking_ = false; }

void NavAgent::SetMaxSpeed(float speed) { maxSpeed = std::max(speed, 0.0f); }

void NavAgent::PushParams() {}

// Worked out from the walk rather than measured: top speed towards the destination, zero once the
// walk ends.
glm::vec3 NavAgent::velocity() const {
  const glm::vec3 toEnd = Flat(destination_ - transform().position());
  const float length = glm::length(toEnd);
  return walking_ && length > 1e-4f ? toEnd / length * maxSpeed : glm::vec3(0);
}

// RequestPath decides at once, so there is nothing to wait for.
bool NavAgent::pathPending() const { return false; }

// Also true after Stop or a refused request, since it only tells that no walk is on.
bool NavAgent::reachedDestination() const { return !walking_; }

float NavAgent::remainingDistance() const {
  return walking_ ? glm::length(Flat(destination_ - transform().position())) : 0.0f;
}

void NavAgent::OnEnable() { Engine::Current().Module<NavSystem>().Join(this); }

void NavAgent::OnDisable() {
  if (NavSystem* system = System()) system->Leave(this);
  walking_ = false;
}

} // namespace eng
