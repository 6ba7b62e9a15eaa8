/*
 * Keeps track of the room's characters and turns requests by type into calls on their handlers.
 * The holder's arrival triggers the main character's spawn; other characters are spawned lazily,
 * when a lookup by type finds none present. Both go through Spawn, which needs a live holder and a
 * template. Characters are held by Ref and tested at each use, since they may vanish with their
 * scene, whereas points are raw pointers that must be removed before they die.
 */
#include "game/room/characters/CharacterService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/SceneObject.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/GameService.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterHolder.h"
#include "game/room/characters/CharacterTemplates.h"
#include "game/room/characters/MainCharacter.h"
#include "game/room/characters/Point.h"
#include "game/story/IStorySource.h"
#include "game/story/StoryData.h"

namespace game {

ENG_REFLECT(CharacterService, eng::Component) {}

void CharacterService::Initialize() {
  BaseService::Initialize();
  points_.clear();
  waitCharacters_.clear();
  levelService = Pelno::GetService<IStorySource>();
  // `levelService` is a plain interface pointer that cannot tell when its object is gone. The Ref
  // to the same object as a component can, so CurrentStory tests it before touching the pointer.
  levelServiceAlive_ = dynamic_cast<eng::Component*>(levelService);
}

void CharacterService::OnDisable() { OnCensorStopped.Raise(); }

const StoryData* CharacterService::CurrentStory() const {
  return levelServiceAlive_ ? levelService->CurrentStory().get() : nullptr;
}

void CharacterService::SetCharacterHolder(CharacterHolder* holder) {
  characterHolder = eng::Ref<CharacterHolder>(holder);
  SpawnMainCharacter();
}

// Returns null with nothing left in the scene: a copy whose root has no handler is destroyed
// again. The animator is set before the handler's own Spawn, which may already start animations.
BaseCharacterHandler* CharacterService::Spawn(const CharacterDefinition& definition, const eng::TemplateRef& character,
                                              const std::string& spawnID) {
  CharacterHolder* holder = characterHolder.Get();
  if (!holder || !character) return nullptr;
  eng::SceneObject* copy = eng::Instantiate(*character, &holder->object());
  auto* handler = copy ? copy->GetComponent<BaseCharacterHandler>() : nullptr;
  if (!handler) {
    if (copy) eng::Destroy(copy);
    return nullptr;
  }
  handler->SetRunTimeAnimator(definition.Animator);
  handler->Spawn(points_, spawnID);
  return handler;
}

void CharacterService::SpawnMainCharacter() {
  const StoryData* story = CurrentStory();
  // A living main character is kept, so a repeated call is harmless; one that died with its scene
  // no longer counts and is replaced.
  if (!story || mainCharacter_) return;
  const GameService* game = Pelno::FindService<GameService>();
  const CharacterDefinition& definition = story->MainCharacterDefination();
  // Without a game service the choice falls back to 0.
  mainCharacter_ = Spawn(definition, definition.CharacterFor(game ? game->ChosenCharacter() : 0), "");
}

void CharacterService::RespawnMainCharacter() {
  if (BaseCharacterHandler* old = mainCharacter_.Get()) {
    old->object().SetActive(false);
    eng::Destroy(&old->object());
  }
  // Must be emptied before the next call, which returns early while a main character is held.
  mainCharacter_ = {};
  SpawnMainCharacter();
}

BaseCharacterHandler* CharacterService::GetPlayer() const { return mainCharacter_.Get(); }

std::vector<BaseCharacterHandler*> CharacterService::SpawnedCharacters() const {
  std::vector<BaseCharacterHandler*> alive;
  for (const auto& character : spawnedCharacters)
    if (character) alive.push_back(character.Get());
  return alive;
}

// Looks among the living first and spawns only if there are none. With two present characters of
// the type, one of the two is picked at random and `spawnID` plays no part. Callers that merely
// want to act on a character can therefore add one to the room.
BaseCharacterHandler* CharacterService::GetCharacterByCharacterType(CharacterType characterType,
                                                                    const std::string& spawnID) {
  if (characterType == CharacterType::Me) return GetPlayer();
  // Drops entries whose character has died, so the list does not grow with dead references.
  std::erase_if(spawnedCharacters, [](const auto& c) { return !c; });
  std::vector<BaseCharacterHandler*> present;
  for (BaseCharacterHandler* character : SpawnedCharacters())
    if (character->GetCharacterType() == characterType) present.push_back(character);
  if (!present.empty()) return ExtensionHelpers::GetRandom(present);

  const StoryData* story = CurrentStory();
  if (!story) return nullptr;
  std::vector<const CharacterDefinition*> candidates;
  // The type is read from the template's JSON, so candidates can be compared without instantiating
  // any.
  for (const CharacterDefinition& definition : story->OtherCharacterDefinations())
    if (definition.Character && TemplateCharacterType(*definition.Character) == characterType)
      candidates.push_back(&definition);
  const CharacterDefinition* chosen = ExtensionHelpers::GetRandom(candidates);
  if (!chosen) return nullptr;
  BaseCharacterHandler* spawned = Spawn(*chosen, chosen->Character, spawnID);
  if (spawned) spawnedCharacters.emplace_back(spawned);
  return spawned;
}

void CharacterService::RemoveCharacterByCharacterType(CharacterType characterType) {
  // Walks the copy SpawnedCharacters returns, because RemoveCharacter erases from the member list
  // during the loop.
  for (BaseCharacterHandler* character : SpawnedCharacters())
    if (character->GetCharacterType() == characterType) RemoveCharacter(character);
}

// Refuses the main character, which is replaced through RespawnMainCharacter. The handler leaves
// both lists before its object is destroyed, so nobody goes on waiting for it.
void CharacterService::RemoveCharacter(BaseCharacterHandler* handler) {
  if (!handler || handler == GetPlayer()) return;
  std::erase_if(spawnedCharacters, [handler](const auto& c) { return c.Get() == handler; });
  RemoveWaitCharacter(handler);
  eng::Destroy(&handler->object());
}

std::string CharacterService::NormalizeAnimationId(const std::string& id) { return ExtensionHelpers::NormalizeId(id); }

eng::Routine CharacterService::SetAnimation(std::string id, float preDelay, bool /*waitForAnimationEnd*/,
                                            int repeatCount, float postDelay, CharacterType characterType,
                                            float loopTime, float animPostDelay) {
  // Only 0 is replaced by 1; other counts pass through unchanged.
  return CRSetAnimation(NormalizeAnimationId(id), preDelay, repeatCount == 0 ? 1 : repeatCount, postDelay,
                        characterType, loopTime, animPostDelay);
}

// The id is taken by value because the coroutine suspends and must not refer to the caller's
// temporary. The character is looked up after `preDelay`, and may be spawned then. If there is
// none, `postDelay` is still waited, so the story's timing keeps that part.
eng::Routine CharacterService::CRSetAnimation(std::string id, float preDelay, int repeatCount, float postDelay,
                                              CharacterType characterType, float loopTime, float animPostDelay) {
  co_await eng::WaitSeconds(preDelay);
  if (BaseCharacterHandler* character = GetCharacterByCharacterType(characterType)) {
    const eng::RoutineHandle sequence = character->SetAnimationById(id, repeatCount, loopTime, true, animPostDelay);
    co_await sequence;
  }
  co_await eng::WaitSeconds(postDelay);
}

void CharacterService::StartCensor(const std::string& boneID, CharacterType characterType) {
  BaseCharacterHandler* character = GetCharacterByCharacterType(characterType);
  // An unknown character or bone clears the target, and the event is raised regardless; listeners
  // must expect CensorObject to be null.
  censorObject_ = eng::Ref<eng::SceneObject>(character ? character->GetBoneByID(boneID) : nullptr);
  OnCensorStarted.Raise();
}

void CharacterService::StopCensor() { OnCensorStopped.Raise(); }

void CharacterService::Look(const std::string& boneId, CharacterType fromCharacter, CharacterType toCharacter,
                            float lookTime) {
  BaseCharacterHandler* to = GetCharacterByCharacterType(toCharacter);
  eng::SceneObject* bone = to ? to->GetBoneByID(boneId) : nullptr;
  // Without a bone nothing happens, though both lookups have been made by then and may have
  // spawned characters.
  if (BaseCharacterHandler* from = GetCharacterByCharacterType(fromCharacter); from && bone) from->Look(bone, lookTime);
}

void CharacterService::ChangeColor(bool isTarget) {
  // Only a MainCharacter can be tinted; a player with another handler is left alone.
  if (auto* main = dynamic_cast<MainCharacter*>(GetPlayer())) main->ChangeColor(isTarget);
}

void CharacterService::SetCharacterSpeed(float speed, CharacterType characterType) {
  if (BaseCharacterHandler* character = GetCharacterByCharacterType(characterType)) character->SetSpeed(speed);
}

Point* CharacterService::FindPointByID(const std::string& pointID) const {
  // Points are tried in order of registration, so the earliest available one wins when several
  // serve the id.
  for (Point* point : points_)
    if (point->IsAvailable && point->Serves(pointID)) return point;
  return nullptr;
}

void CharacterService::RemovePoint(Point* point) { std::erase(points_, point); }

void CharacterService::AddWaitCharacter(BaseCharacterHandler* handler) { waitCharacters_.emplace_back(handler); }

void CharacterService::RemoveWaitCharacter(BaseCharacterHandler* handler) {
  // Takes out one entry only: a character added twice has to be removed twice. Dead references are
  // cleared on the way.
  const auto it = std::find_if(waitCharacters_.begin(), waitCharacters_.end(),
                               [handler](const auto& c) { return c.Get() == handler; });
  if (it != waitCharacters_.end()) waitCharacters_.erase(it);
  std::erase_if(waitCharacters_, [](const auto& c) { return !c; });
}

bool CharacterService::IsMainCharacterReadyForAnimation() const {
  const BaseCharacterHandler* main = GetPlayer();
  return main && main->IsReadyForAnimation;
}

} // namespace game
