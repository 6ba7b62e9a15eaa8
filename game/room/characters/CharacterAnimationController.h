#pragma once
// The layer between a character and its animator: installs the controller,
// fires triggers and sets parameters by name, measures how long the clip a
// trigger started takes, sits down, stands up and turns towards points, and
// blends the head towards a look target.
//
// Clip length (CRGetAnimationLength), after a trigger whose end matters:
// at the end of the frame (the animator has taken the trigger) read layer 0,
// or layer 1 when the current id contains "mask"; the next state's length
// when the layer blends into one, else the current state's; "startstream"
// counts 1 s, a state tagged "idle" 0.15 s and one tagged "loop" the loop
// time; an endless length (a state at speed 0) falls back to the current
// state's. Then it waits that long.
//
// Turning picks "turnRight" when clockwise is the shorter way to the point's
// heading (ties turn right), "turnLeft" otherwise, and nothing within 40
// degrees; the body always turns at 180 degrees a second.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class AnimatorController;
class HeadAimRig;
class SceneObject;
class Transform;
} // namespace eng

namespace game {

class ObjectData;
class Point;

class CharacterAnimationController : public eng::Component {
public:
  ENG_TYPE(CharacterAnimationController)

  eng::Ref<eng::SceneObject> rootTransform; ///< the body root moved onto a seat
  eng::Ref<Point> prePoint;
  bool isSitting = true;
  float loopTime = 0;                  ///< seconds a state tagged "loop" counts [>= 0]
  std::string currentAnimID;           ///< the last trigger or bool set through SetAnimationByID
  eng::Ref<eng::SceneObject> headLook; ///< what the head aims at
  eng::Ref<eng::HeadAimRig> headRig;   ///< its weight blends the head onto headLook

  eng::Animator* characterAnimator();
  ObjectData* BoneData();

  void SetRunTimeAnimator(const eng::AssetRef<eng::AnimatorController>& controller);
  bool HasParameter(const std::string& id);
  void SetAnimationByID(const std::string& id);
  void SetAnimationByID(const std::string& id, bool condition);
  void SetLoopTime(float time) { loopTime = time; }
  void SetSpeed(float speed);
  void Poke();

  void Init(Point& targetPoint);
  void Look(eng::SceneObject* targetBone, float lookTime);
  void StartLook(const glm::vec3& targetPos);
  void StopLook();

  eng::RoutineHandle Turn(Point& targetPoint);
  eng::RoutineHandle SitDown(Point& targetPoint);
  eng::RoutineHandle StandUp(Point& targetPoint);
  eng::RoutineHandle GetAnimationLength();

  eng::Routine CRTurn(eng::Ref<Point> targetPoint);
  eng::Routine CRSitDown(eng::Ref<Point> targetPoint);
  eng::Routine CRStandUp(eng::Ref<Point> targetPoint);
  eng::Routine CRGetAnimationLength();

  // The turn trigger from yaw `a` (character) to yaw `b` (point), degrees.
  static std::string TurnTrigger(float characterYaw, float pointYaw);

private:
  eng::Routine CRChangeSeat(eng::Ref<Point> targetPoint, bool sit);

  eng::Ref<eng::Animator> _characterAnimator;
  eng::Ref<ObjectData> _boneData;
  eng::Tween lookTween_;
};

} // namespace game
