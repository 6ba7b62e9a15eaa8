/*
 * Chooses a room point for an animation id and sends the agent to it. The points are shared
 * between characters, and their IsAvailable flag keeps two from choosing the same place.
 * CheckAvaiblePoints gathers candidates, CheckPoints picks the target, and GoDestinationPoint
 * claims it and releases the previous point.
 */
#include "game/room/characters/CharacterAiController.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "game/core/Pelno.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/Point.h"
#include "game/room/characters/RoomLinks.h"

namespace game {

ENG_REFLECT(CharacterAiController, eng::NavAgent) {}

// Target and previous point start out equal, so the walking distance is 0 until a request picks
// another point. An unknown spawnID leaves both null.
void CharacterAiController::SetPoints(std::vector<Point*>& list, const std::string& spawnID) {
  points = &list;
  pointsOwner_ = Pelno::TryGetService<CharacterService>();
  targetPoint = prePoint = GetSpawnPoint(spawnID);
  if (targetPoint) targetPoint->IsAvailable = false;
}

Point* CharacterAiController::GetSpawnPoint(const std::string& spawnID) const {
  for (Point* point : Points())
    if (point->SpawnID() == spawnID) return point;
  return nullptr;
}

void CharacterAiController::CheckAvaiblePoints() {
  for (Point* point : Points())
    if (point->IsAvailable) availablePoints.push_back(point);
}

// Compares straight-line distances, not path lengths. Candidates at 5, 3 and 3 units take
// preDistance from 100 to 5 to 3, and the second one is kept.
void CharacterAiController::CheckPoints() {
  targetPoint = nullptr;
  preDistance = kSearchDistance;
  const glm::vec3 here = transform().position();
  for (Point* point : availablePoints) {
    for (const std::string& reference : point->ReferenceIDs()) {
      if (reference != id) continue;
      const float d = glm::distance(here, point->transform().position());
      if (d < preDistance) {
        preDistance = d;
        targetPoint = point;
      }
    }
  }
}

// Expects a target other than prePoint, since releasing the same point would undo the claim.
// CRMoveAppropriatePoint ensures this by testing SamePosition first.
void CharacterAiController::GoDestinationPoint() {
  if (!targetPoint) return;
  targetPoint->IsAvailable = false;
  if (prePoint) prePoint->IsAvailable = true;
  prePoint = targetPoint;
  SetDestination(targetPoint->transform().position());
  RequestPath();
}

float CharacterAiController::PointDistance() const {
  if (!targetPoint) return 0;
  const glm::vec3 from = prePoint ? prePoint->transform().position() : transform().position();
  return glm::distance(targetPoint->transform().position(), from);
}

bool CharacterAiController::HasEnoughDistance() const { return PointDistance() > kFollowerCameraWalk; }

bool CharacterAiController::SamePosition() const { return targetPoint && PointDistance() == 0; }

bool CharacterAiController::IgnoreFollowerCamera() const { return targetPoint && targetPoint->IgnoreFollowerCamera(); }

// The inverse rotation brings the velocity into the character's axes, and height is dropped: a
// local (3, 2, 4) gives 5.
float CharacterAiController::GetSpeed() const {
  glm::vec3 local = glm::inverse(transform().rotation()) * velocity();
  local.y = 0;
  return glm::length(local);
}

bool CharacterAiController::HasInteractableObject() const { return roomlinks::HasInteractable(id); }

} // namespace game
