/*
 * Holds a point's authored settings and ties it to the character service, which gets its pointer
 * on creation and is asked to drop it on disable. Characters ask a point which ids it serves and
 * where a sitting body goes.
 */
#include "game/room/characters/Point.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "game/core/Pelno.h"
#include "game/room/characters/CharacterService.h"

namespace game {

ENG_REFLECT(Point, eng::Component) {
  f("virtualCamera", &Point::virtualCamera)("ignoreFollowerCamera", &Point::ignoreFollowerCamera)(
      "showDestinationSettings", &Point::showDestinationSettings)("showSpawnSettings", &Point::showSpawnSettings)(
      "onStand", &Point::onStand)("wait", &Point::wait)("referenceIds", &Point::referenceIds)(
      "spawnID", &Point::spawnID)("tweenSpawn", &Point::tweenSpawn)("IsAvailable", &Point::IsAvailable);
}

// The seat is child 0, so the order of the children matters: another child placed first becomes
// the seat.
eng::Transform& Point::RootTransfrom() const {
  return object().childCount() > 0 ? object().GetChild(0)->transform() : transform();
}

// Ids are compared whole and case-sensitively; a point with an empty list serves nothing.
bool Point::Serves(const std::string& id) const {
  return std::find(referenceIds.begin(), referenceIds.end(), id) != referenceIds.end();
}

// A room shown without characters (a test, a mini-game) has points but no
// character service; they then register with nothing, silently.
void Point::OnCreate() {
  if (auto* service = Pelno::FindService<CharacterService>()) service->AddPoint(this);
}

void Point::OnDisable() {
  if (auto* service = Pelno::TryGetService<CharacterService>()) service->RemovePoint(this);
}

} // namespace game
