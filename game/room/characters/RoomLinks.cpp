// Until the room's object, particle and camera services exist, characters
// animate with no props, particles or camera moves: every call but the
// change of dress is a no-op that reports "nothing there".
#include "game/room/characters/RoomLinks.h"

#include "engine/core/SceneObject.h"
#include "game/room/appearance/DressController.h"

namespace game::roomlinks {

void AddObjectsByKey(const std::string&) {}
void RemoveObjectsByKey(const std::string&) {}
float ObjectTweenDuration(const std::string&) { return -1; }
bool Interact(const std::string&) { return false; }
bool HasInteractable(const std::string&) { return false; }
void PlayRevealParticle(eng::Transform&, const eng::CharacterFigure*) {}
void SetFollowerCameraTargets(eng::Transform*, eng::Transform*) {}
void ActivateFollowerCamera() {}
void ActivatePointCamera(eng::Component*) {}
void AimCurrentCamera(eng::Transform*) {}
void TakeObjects(eng::SceneObject&, int) {}
void ReleaseObjects(eng::SceneObject&) {}
void ChangeDress(eng::SceneObject& character, const std::string& id) {
  if (auto* dress = character.GetComponentInChildren<DressController>(true)) dress->ChangeDress(id);
}

} // namespace game::roomlinks
