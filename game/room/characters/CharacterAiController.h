#pragma once
// The character's feet: a navigation agent that knows the room's points.
// For each animation request it picks the nearest free point that serves the
// animation id (nearer than 100 units; ties keep the earlier point), marks
// points occupied while a character stands on them or walks to them, and
// walks the agent there.
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "game/senders/CharacterType.h"

namespace game {

class Point;

class CharacterAiController : public eng::NavAgent {
public:
  ENG_TYPE(CharacterAiController)

  static constexpr float kSearchDistance = 100;      ///< points this far or farther are never chosen [units]
  static constexpr float kFollowerCameraWalk = 1.2f; ///< longer walks switch to the follower camera [units]

  void SetPoints(std::vector<Point*>& points, const std::string& spawnID);
  Point* GetSpawnPoint(const std::string& spawnID) const;
  void SetAnimationID(const std::string& animationId) { id = animationId; }
  void SetCharacterType(CharacterType type) { characterType = type; }
  void ClearAvaiblePoints() { availablePoints.clear(); }
  void CheckAvaiblePoints();
  void CheckPoints();
  void GoDestinationPoint();
  void SetDestinationPoint(const glm::vec3& position) { SetDestination(position); }
  bool IsReachedDestination() const { return reachedDestination(); }
  bool HasEnoughDistance() const;
  bool SamePosition() const;
  bool IgnoreFollowerCamera() const;
  void SetSpeed(float speed) { SetMaxSpeed(speed); }
  // The planar speed in the agent's own axes (fed to the animator's "speed").
  float GetSpeed() const;
  Point* GetTargetPoint() const { return targetPoint.Get(); }
  Point* GetPrePoint() const { return prePoint.Get(); }
  // Whether an interactable is bound to the id being served.
  bool HasInteractableObject() const;

  std::string id; ///< the animation id being served

private:
  float PointDistance() const;
  // The shared list while its owner (the character service) lives; none after.
  const std::vector<Point*>& Points() const { return pointsOwner_ ? *points : ownPoints_; }

  eng::Ref<Point> targetPoint;
  eng::Ref<Point> prePoint;
  float preDistance = kSearchDistance;
  std::vector<Point*>* points = &ownPoints_; // the service's list, shared
  eng::Ref<eng::Component> pointsOwner_;
  std::vector<Point*> ownPoints_;
  std::vector<Point*> availablePoints;
  CharacterType characterType = CharacterType::Other;
};

} // namespace game
