#pragma once
// The characters of the room: spawns the streamer and the story's other
// characters from the current story's character definitions, finds them
// again by type, removes them, and plays an animation on a character: it
// walks to the point serving the animation id, waits for the characters
// that must be in place, shows and hides the props bound to the id and
// repeats the clip (BaseCharacterHandler.h).
//
// Story commands reach characters only through this service. Nothing here
// reports errors to its caller: a character that cannot be found or spawned
// leaves the request without effect.
//
// The censor pop-up, in a layer above, follows CensorObject; it listens to
// OnCensorStarted and OnCensorStopped to show and hide itself.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"
#include "game/senders/CharacterType.h"
#include "game/story/IMainCharacterState.h"

namespace eng {
class SceneObject;
}

namespace game {

class BaseCharacterHandler;
class CharacterHolder;
class IStorySource;
class Point;
class StoryData;
struct CharacterDefinition;

class CharacterService : public BaseService<CharacterService>, public IMainCharacterState {
public:
  ENG_TYPE(CharacterService)

  eng::Event<> OnCensorStarted;
  eng::Event<> OnCensorStopped;
  // A character was tapped: the halo effect plays at this screen point.
  eng::Event<glm::vec2> OnHaloRequested;

  // Characters others must wait for (they walk to a point with `wait`).
  const std::vector<eng::Ref<BaseCharacterHandler>>& WaitCharacters() const { return waitCharacters_; }
  std::vector<Point*>& Points() { return points_; }
  eng::SceneObject* CensorObject() const { return censorObject_.Get(); }

  void Initialize() override;

  void SetCharacterHolder(CharacterHolder* holder);
  void SpawnMainCharacter();
  // The streamer of the player's choice in place of the one standing in the
  // room (the first-run choice is made after the room has spawned one).
  void RespawnMainCharacter();
  BaseCharacterHandler* GetPlayer() const;
  // Me: the main character (never spawned here, the spawn id is ignored).
  // Otherwise a random present character of the type, or one spawned from
  // the story's definitions at the point with `spawnID`; null when the
  // story defines none.
  BaseCharacterHandler* GetCharacterByCharacterType(CharacterType characterType, const std::string& spawnID = "");
  void RemoveCharacterByCharacterType(CharacterType characterType);
  void RemoveCharacter(BaseCharacterHandler* handler);
  // Every non-main character spawned so far that still exists.
  std::vector<BaseCharacterHandler*> SpawnedCharacters() const;

  // The routine a story command runs: waits `preDelay`, plays the animation
  // (id normalised: white space removed, URL-escaped, lower-cased; a repeat
  // count of 0 counts as 1) on the character and waits for it, then waits
  // `postDelay`. `waitForAnimationEnd` is for the caller.
  eng::Routine SetAnimation(std::string id, float preDelay, bool waitForAnimationEnd, int repeatCount, float postDelay,
                            CharacterType characterType = CharacterType::Me, float loopTime = 5,
                            float animPostDelay = 0);
  // The id SetAnimation plays for authored text ("Start Stream" -> "startstream").
  static std::string NormalizeAnimationId(const std::string& id);

  void StartCensor(const std::string& boneID, CharacterType characterType);
  void StopCensor();
  void Look(const std::string& boneId, CharacterType fromCharacter, CharacterType toCharacter, float lookTime);
  void ChangeColor(bool isTarget);
  void SetCharacterSpeed(float speed, CharacterType characterType = CharacterType::Me);
  // The first available registered point whose reference ids hold `pointID`.
  Point* FindPointByID(const std::string& pointID) const;

  void AddPoint(Point* point) { points_.push_back(point); }
  void RemovePoint(Point* point);
  void AddWaitCharacter(BaseCharacterHandler* handler);
  void RemoveWaitCharacter(BaseCharacterHandler* handler);

  bool IsMainCharacterReadyForAnimation() const override;

protected:
  void OnDisable() override;

private:
  const StoryData* CurrentStory() const;
  BaseCharacterHandler* Spawn(const CharacterDefinition& definition, const eng::TemplateRef& character,
                              const std::string& spawnID);
  eng::Routine CRSetAnimation(std::string id, float preDelay, int repeatCount, float postDelay,
                              CharacterType characterType, float loopTime, float animPostDelay);

  // Refs: characters die with the character scene without telling us.
  std::vector<eng::Ref<BaseCharacterHandler>> spawnedCharacters;
  std::vector<eng::Ref<BaseCharacterHandler>> waitCharacters_;
  std::vector<Point*> points_;
  eng::Ref<BaseCharacterHandler> mainCharacter_;
  IStorySource* levelService = nullptr; // the level service, by the story it offers
  eng::Ref<eng::Component> levelServiceAlive_;
  eng::Ref<CharacterHolder> characterHolder;
  eng::Ref<eng::SceneObject> censorObject_;
};

} // namespace game
