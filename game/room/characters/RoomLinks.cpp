// The room's object, interactable, particle and camera services answer for
// the characters. A service that is missing (a test room, a mini-game
// scene) leaves the call without effect.
#include "game/room/characters/RoomLinks.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "game/core/Pelno.h"
#include "game/room/appearance/DressController.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/objects/InteractableObjectHandler.h"
#include "game/room/objects/InteractableObjectService.h"
#include "game/room/objects/ObjectService.h"
#include "game/room/objects/ObjectTaker.h"
#include "game/room/particles/ParticleService.h"

namespace game::roomlinks {

namespace {

// Callers hold transforms while the camera service takes scene objects. A null transform stays
// null instead of being dereferenced, so an absent target can be passed on.
eng::SceneObject* ObjectOf(eng::Transform* t) { return t ? &t->object() : nullptr; }

// Null means either no service or no fixture listing the id; the callers below treat both alike.
InteractableObjectHandler* Interactable(const std::string& id) {
  auto* service = Pelno::FindService<InteractableObjectService>();
  return service ? service->GetInteractableObjectByID(id) : nullptr;
}

} // namespace

void AddObjectsByKey(const std::string& key) {
  if (auto* service = Pelno::FindService<ObjectService>()) service->AddObjectByKey(key);
}

void RemoveObjectsByKey(const std::string& key) {
  if (auto* service = Pelno::FindService<ObjectService>()) service->RemoveObjectByKey(key);
}

// A missing service gives -1, the same answer as a key without a handler, so callers must expect a
// negative number before using it as a wait.
float ObjectTweenDuration(const std::string& key) {
  auto* service = Pelno::FindService<ObjectService>();
  return service ? service->GetTweenDuration(key) : -1;
}

// True means the reaction was started, not that it finished: the returned routine handle is
// dropped. The whole id is passed on because the fixture picks its reaction from the words in it;
// a door given "door_open" finds "open" and swings open.
bool Interact(const std::string& id) {
  InteractableObjectHandler* handler = Interactable(id);
  if (handler) handler->Interact(id, 0);
  return handler != nullptr;
}

// Uses the same lookup as Interact, so a caller can ask first without starting anything.
bool HasInteractable(const std::string& id) { return Interactable(id) != nullptr; }

// The reveal is born over a figure-sized capsule under the character
// (the template places and sizes it).
void PlayRevealParticle(eng::Transform& parent, const eng::CharacterFigure*) {
  if (auto* service = Pelno::FindService<ParticleService>())
    service->PlayParticleByType(ParticleType::CharacterReveal, parent.object(), eng::PrimitiveShape::Capsule);
}

// Sets the targets without switching cameras; ActivateFollowerCamera is the separate call that
// makes the switch.
void SetFollowerCameraTargets(eng::Transform* follow, eng::Transform* lookAt) {
  if (auto* cameras = Pelno::FindService<CameraService>())
    cameras->SetFollowerCameraSettings(ObjectOf(follow), ObjectOf(lookAt));
}

void ActivateFollowerCamera() {
  if (auto* cameras = Pelno::FindService<CameraService>()) cameras->SetFollowerCamera();
}

// A null camera is handed on as well; keeping the current one is left to the camera service.
void ActivatePointCamera(eng::VirtualCamera* virtualCamera) {
  if (auto* cameras = Pelno::FindService<CameraService>()) cameras->SetVirtualCamera(virtualCamera, true);
}

void AimCurrentCamera(eng::Transform* target) {
  if (auto* cameras = Pelno::FindService<CameraService>()) cameras->SetCurrentCameraSettings(nullptr, ObjectOf(target));
}

// Takers that are inactive or disabled are skipped, so switching takers on and off decides which
// of them pick up.
void TakeObjects(eng::SceneObject& character, int setPos) {
  for (ObjectTaker* taker : character.GetComponentsInChildren<ObjectTaker>())
    if (taker->isActiveAndEnabled()) taker->Take(setPos);
}

// The same filter applies here, so a taker must still be active and enabled at the release event
// to be told to let go.
void ReleaseObjects(eng::SceneObject& character) {
  for (ObjectTaker* taker : character.GetComponentsInChildren<ObjectTaker>())
    if (taker->isActiveAndEnabled()) taker->Release();
}

// One dress controller is asked, unlike the takers above, where each active one is. A character
// without a controller keeps its dress.
void ChangeDress(eng::SceneObject& character, const std::string& id) {
  if (auto* dress = character.GetComponentInChildren<DressController>(true)) dress->ChangeDress(id);
}

} // namespace game::roomlinks
