#pragma once
// The character handler on every character template: spawns the character
// at its point, and plays animation requests as a sequence of steps:
//
//   SetAnimationById(id, repeats, loopTime, reset, animPostDelay)
//     1. with reset, stop every routine of this handler and its animation
//        controller (a previous request, a walk, a turn, the idle loop) and
//        leave the wait list (a walk cut short never settles);
//     2. the movement controller picks the nearest free point serving id;
//     3. the animation sequence: walk there (stand up first when leaving
//        a seat, turn to the point's heading, sit when it is a seat), wait
//        for the characters in the service's wait list, then for each
//        repeat show the props bound to id, start the interactable bound to
//        id, fire the trigger id and wait for its clip, hide the props.
//
// IsReadyForAnimation is true once the character has reached, turned and
// settled at its point, false on its way there; a walk cut short by a reset
// leaves it false until a later walk completes.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/senders/CharacterType.h"

namespace eng {
class AnimatorController;
class CharacterFigure;
class SceneObject;
} // namespace eng

namespace game {

class CharacterAiController;
class CharacterAnimationController;
class CharacterService;
class ObjectService;
class Point;

class BaseCharacterHandler : public eng::Component {
public:
  ENG_TYPE(BaseCharacterHandler)

  eng::Ref<eng::CharacterFigure> skinnedMeshRenderer; ///< the body; the reveal particle takes its shape
  CharacterType characterType = CharacterType::Other;
  bool IsReadyForAnimation = false;

  CharacterType GetCharacterType() const { return characterType; }
  CharacterAiController* AiController();
  CharacterAnimationController* AnimationController();

  virtual void Spawn(std::vector<Point*>& points, const std::string& spawnID = "");
  virtual void OnStartGame() {}
  virtual void SetFollowerCamera() {}
  virtual void SetPointCamera() {}

  void SetRunTimeAnimator(const eng::AssetRef<eng::AnimatorController>& controller);
  // The bone `boneID` of the character's ObjectData; null when it has none.
  eng::SceneObject* GetBoneByID(const std::string& boneID);
  void SetSpeed(float speed);
  void Look(eng::SceneObject* targetBone, float lookTime);
  // Plays the halo effect where the finger touches the character.
  void ShowHaloEffect(glm::vec2 fingerScreenPosition);

  eng::RoutineHandle SetAnimationById(std::string id, int repeatCount, float loopTime, bool reset = true,
                                      float animPostDelay = 0);
  void StopAllReferenceRoutines();

protected:
  eng::Routine CRSpawn(std::vector<Point*>* points, std::string spawnID);
  eng::Routine CRSetAnimationById(std::string id, int repeatCount, float animPostDelay);
  eng::Routine CRMoveAppropriatePoint();
  eng::Routine CRWaitToReachTargetPoint();
  void OnDisable() override;

  ObjectService* objectService = nullptr;
  eng::Tween initTween;
  CharacterService* characterService = nullptr;

private:
  void SetFinished(bool finished); // the animator's "isFinish" around each repeat

  eng::Ref<CharacterAiController> _aiController;
  eng::Ref<CharacterAnimationController> _animationController;
};

} // namespace game
