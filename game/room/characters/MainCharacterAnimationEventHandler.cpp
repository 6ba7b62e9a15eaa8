/*
 * Routes the streamer's animation events to three places: roomlinks for props, cameras and dress,
 * the character service for censoring, and a bone's own scene object for showing and hiding. It
 * keeps no state; a bone is looked up by id in the character's ObjectData each time an event needs
 * one. An unknown id or a missing service leaves the event without effect here.
 */
#include "game/room/characters/MainCharacterAnimationEventHandler.h"

#include "engine/core/SceneObject.h"
#include "game/core/Pelno.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/ObjectData.h"
#include "game/room/characters/RoomLinks.h"

namespace game {

ENG_REFLECT(MainCharacterAnimationEventHandler, BaseAnimationEventHandler) {}

namespace {

// Null covers both a character without ObjectData and an id with no bone, so callers need a single
// test.
eng::SceneObject* Bone(const eng::Component& self, const std::string& id) {
  const ObjectData* bones = self.GetComponent<ObjectData>();
  return bones ? bones->GetObjectById(id) : nullptr;
}

} // namespace

void MainCharacterAnimationEventHandler::Take(int setPos) { roomlinks::TakeObjects(object(), setPos); }
void MainCharacterAnimationEventHandler::Release() { roomlinks::ReleaseObjects(object()); }

void MainCharacterAnimationEventHandler::SetCurrentCameraByID(const std::string& id) {
  if (eng::SceneObject* bone = Bone(*this, id)) roomlinks::AimCurrentCamera(&bone->transform());
}

void MainCharacterAnimationEventHandler::StartCensorChest() { StartCensorByID("chest"); }

void MainCharacterAnimationEventHandler::StartCensorByID(const std::string& id) {
  if (auto* service = Pelno::GetService<CharacterService>()) service->StartCensor(id, CharacterType::Me);
}

// The call carries no bone id, so the same event follows a start made through StartCensorByID with
// another bone.
void MainCharacterAnimationEventHandler::StopCensorChest() {
  if (auto* service = Pelno::GetService<CharacterService>()) service->StopCensor();
}

void MainCharacterAnimationEventHandler::CloseObjectByID(const std::string& id) {
  if (eng::SceneObject* bone = Bone(*this, id)) bone->SetActive(false);
}

// The lookup goes through ObjectData's stored reference and does not test the active state, so a
// bone hidden by CloseObjectByID can be found again.
void MainCharacterAnimationEventHandler::OpenObjectByID(const std::string& id) {
  if (eng::SceneObject* bone = Bone(*this, id)) bone->SetActive(true);
}

void MainCharacterAnimationEventHandler::ChangeDress(const std::string& id) { roomlinks::ChangeDress(object(), id); }

} // namespace game
