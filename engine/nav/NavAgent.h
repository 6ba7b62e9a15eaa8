#pragma once
// A path-following agent: its object walks on the live navigation mesh
// (NavSystem) to a destination, steered by the Detour crowd.
//
// SetDestination only stores the destination; RequestPath asks for a path
// there (the crowd plans it during its next step). Until then the path is
// pending and the agent has not reached. An agent reaches when it stands
// within `stoppingDistance` of its path's end, and then stops there. A
// destination that cannot be reached is reported: with no mesh near it the
// agent stays put (status Invalid, and it counts as reached at once); when
// only part of the way exists (a walled-off spot) the agent walks to the
// nearest place it can reach and stops there, status Partial. Either way it
// never walks into a wall. An agent that moves less than 0.1 units in 1.5 s (wedged
// in a gap or by others) stops where it is, status Partial, so a walk
// always ends. An agent with no request counts as reached.
//
// Moving the object's transform from outside (placing it at a spawn point)
// puts the agent there on the next step and drops its walk.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class NavPathStatus : std::uint8_t { Complete, Partial, Invalid };

class NavAgent : public Component {
public:
  ENG_TYPE(NavAgent)

  float radius = 0.25f;          ///< Body radius kept from others. [units, > 0]
  float height = 1.6f;           ///< [units, > 0]
  float maxSpeed = 1.5f;         ///< Top walking speed. [units per second, >= 0]
  float acceleration = 8;        ///< How fast it speeds up and slows down. [units per second², > 0]
  float angularSpeed = 360;      ///< How fast it turns to face where it goes. [degrees per second, >= 0]
  float stoppingDistance = 0.1f; ///< Reached within this distance of the path's end. [units, >= 0]
  bool updateRotation = true;    ///< Turns the object towards its velocity.
  // Steers ahead of time around other agents (Detour's obstacle avoidance,
  // tuned to look one second ahead); without it agents still never overlap,
  // but one standing in another's way blocks it.
  bool avoidOthers = true;

  glm::vec3 destination() const { return destination_; }
  void SetDestination(const glm::vec3& world) { destination_ = world; }
  // Asks for a path to the destination; false (status Invalid) when no mesh
  // is near it or the agent is not on a mesh.
  bool RequestPath();
  void Stop();
  void SetMaxSpeed(float speed);

  glm::vec3 velocity() const;
  bool pathPending() const;
  bool reachedDestination() const;
  NavPathStatus pathStatus() const { return status_; }
  // Straight-line distance to the path's end; 0 with no path.
  float remainingDistance() const;
  bool onNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class NavSystem;
  void PushParams();

  glm::vec3 destination_{0};
  NavPathStatus status_ = NavPathStatus::Complete;
  bool walking_ = false;   // a request is out and not yet reached
  float stuckSeconds_ = 0; // walking without getting anywhere
  glm::vec3 lastMoved_{0}; // where it was when it last got somewhere
  int crowdIndex_ = -1;
  glm::vec3 placed_{0}; // where the system last put the object
};

} // namespace eng

ENG_ENUM_NAMES(eng::NavPathStatus,
               {{eng::NavPathStatus::Complete, "Complete"},
                {eng::NavPathStatus::Partial, "Partial"},
                {eng::NavPathStatus::Invalid, "Invalid"}});
