#pragma once
// Runs an animator controller on a figure: keeps the parameters, steps the
// state machine of each layer, fires the clips' animation events and poses
// the figure.
//
// Once a frame, in the late phase (after routines and tweens have set their
// parameters, so a trigger set during a frame is taken in that frame and
// the state it starts is visible to end-of-frame routines), each layer:
//   1. advances its state (and the state it blends into) by the frame time
//      times the animator's and the state's speed;
//   2. fires every event its clips passed over, once each, in time order,
//      even when a long frame steps over several (at most four loops of a
//      looping clip per frame);
//   3. finishes a blend whose duration is over;
//   4. starts the first transition whose conditions hold (see
//      AnimatorController.h), consuming its triggers.
// Then, when a renderer draws the world, the pose is built: the posture,
// each layer's states over it (a blend mixes the two states' values), each
// layer over the one below with its weight on its mask, the head aim rig
// last; the figure gets the pose and its bones follow.
//
// Events go to the AnimationEventListener components on the animator's
// object; an event that none of them takes is reported once per method.
// Calls naming a parameter the controller lacks are ignored.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseChannels.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class CharacterFigure;
class HeadAimRig;

// Takes a clip's animation events. The animator calls every listener on its
// own object; OnAnimationEvent says whether it knew the method.
class AnimationEventListener : public Component {
public:
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorStateInfo {
  std::string_view name, tag;
  float length = 0;         // seconds one pass of the clip takes at the current speed; infinite at speed 0
  float normalizedTime = 0; // passes played: 0.5 halfway through the first, 1.5 halfway through the second
  bool loop = false;
  bool valid = false; // false for a next state outside a transition
};

struct AnimatorTransitionInfo {
  float duration = 0;       // seconds
  float normalizedTime = 0; // 0 at the start of the blend, 1 at its end
};

class Animator : public Component {
public:
  ENG_TYPE(Animator)

  AssetRef<AnimatorController> controller;
  Ref<CharacterFigure> figure; ///< Posed figure; none = the first figure in this object's children.
  float speed = 1;             ///< Rate of every layer. [>= 0]

  // Installs a controller: every parameter and layer starts afresh.
  void SetController(AssetRef<AnimatorController> asset);

  bool HasParameter(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  // Jumps to a state at once, without a blend; false when the layer has none by that name.
  bool Play(std::string_view state, int layer = 0);

  // The frame's two steps (the animator system calls them; benchmarks and
  // tests may call them directly).
  void Step(float deltaTime);
  void ApplyPose();
  const PoseValues& pose() const { return pose_; }

  void OnEnable() override;
  void OnDisable() override;

private:
  struct Playing {
    int state = -1;
    float time = 0; // clip seconds played since the state started
  };
  struct LayerRun {
    Playing current, next;
    float blend = 0, blendDuration = 0; // seconds into the blend towards `next`, and its length
    float weight = 1;
    // The parameters' version its condition-only transitions were last
    // checked against: unchanged parameters cannot start them.
    std::uint64_t checked = 0;
  };

  const AnimatorController* asset() const { return controller.get(); }
  void EnsureStarted();
  float StateRate(int layer, int state) const;
  float ClipLength(int layer, int state) const;
  void Advance(int layer, Playing& playing, float deltaTime);
  void FireEvents(int layer, int state, float from, float to);
  void Dispatch(const AnimationEvent& event, const AnimationClip& clip);
  bool Holds(const AnimatorController::Condition& condition) const;
  void TryTransitions(int layer);
  void StartTransition(int layer, const AnimatorController::Transition& transition);
  void SamplePosture(float deltaTime, PoseValues& out);
  void SampleState(int layer, const Playing& playing, PoseValues& inout) const;
  AnimatorStateInfo Info(int layer, const Playing& playing) const;

  std::vector<float> values_; // per parameter; bools and triggers as 0 or 1
  std::uint64_t version_ = 1; // bumped by every parameter change
  std::vector<LayerRun> layers_;
  const AnimatorController* started_ = nullptr;
  PoseValues pose_{};
  PoseValues posture_{}, previousPosture_{};
  int postureIndex_ = -1;
  float postureBlend_ = 1; // 0..1 from the previous posture to the current one
  float postureTime_ = 0;  // seconds the posture clips have played
  float lastDelta_ = 0;
  std::vector<std::pair<const AnimationEvent*, const AnimationClip*>> pending_; // this step's events
  std::vector<std::string> unheard_; // event methods already reported as untaken
};

} // namespace eng
