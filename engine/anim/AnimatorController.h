#pragma once
// An animator controller: the state machine an Animator runs, as a data
// asset. Named parameters (float, integer, bool, trigger) drive transitions
// between states; each state plays a clip at a speed and carries a tag;
// layers stack, each over the channels of its mask, with a weight.
//
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "speed", "type": "Float" }, { "name": "wave", "type": "Trigger" } ],
//     "postureParameter": "sublayerIndex",
//     "postures": [ { "value": 2, "clip": "anim/Stand.json" }, { "value": 1, "clip": "anim/Sit.json" } ],
//     "layers": [ { "name": "Base", "defaultState": "Idle",
//       "states": [ { "name": "Idle", "clip": "anim/Idle.json", "tag": "idle" },
//                   { "name": "Wave", "clip": "anim/Wave.json" } ],
//       "transitions": [ { "from": "Any", "to": "Wave", "duration": 0.2,
//                          "conditions": [ { "parameter": "wave", "mode": "If" } ] },
//                        { "from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] }
//
// The posture is the pose under everything: the clip of the posture whose
// value the integer `postureParameter` holds (the first posture when none
// matches), so a gesture clip that keys only the arms plays over a sitting
// or a standing body. A change of posture blends over `postureBlend`.
//
// Transitions: "from" names a state, or "Any" for every state but the
// target (unless `canTransitionToSelf`). Any-state transitions are checked
// before the current state's own, each list in order; the first whose
// conditions all hold (and, with `hasExitTime`, whose state has played
// `exitTime` of its length) starts. Trigger conditions consume their
// trigger when the transition starts; a trigger no transition takes stays
// set. A blend in progress is interrupted only by an any-state transition
// to another state, which then starts from the state being blended into
// (so a gesture asked for again while the last one blends out plays at once).
//
// Checked at load, naming the file and the field: unknown states and
// parameters, conditions that do not suit their parameter's type, repeated
// names, negative speeds and durations, weights outside 0..1, mask names
// that are no channel or group.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"
#include "engine/core/EnumNames.h"

namespace eng {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };
enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0; ///< Start value (bools and triggers: 0 false, else true).
  static void Reflect(Fields<AnimatorParameter>& f);
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If; ///< If/IfNot for bools and triggers, the rest for numbers.
  float threshold = 0;
  static void Reflect(Fields<AnimatorCondition>& f);
};

struct AnimatorState {
  std::string name;
  AssetRef<AnimationClip> clip; ///< None: an empty state that leaves every channel to what is below.
  float speed = 1;              ///< Playback rate. [>= 0]
  std::string speedParameter;   ///< A float parameter multiplying the speed (walking); empty = none.
  std::string tag;
  static void Reflect(Fields<AnimatorState>& f);
};

struct AnimatorTransition {
  std::string from; ///< A state's name, or "Any".
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f; ///< Seconds of blending into `to`. [>= 0]
  bool hasExitTime = false;
  float exitTime = 1; ///< Fraction of the source state's length it must have played. [>= 0]
  bool canTransitionToSelf = false;
  static void Reflect(Fields<AnimatorTransition>& f);
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;              ///< How much the layer covers what is below. [0, 1]; the first layer is always 1.
  std::vector<std::string> mask; ///< Channel or group names it drives; empty = every channel.
  std::string defaultState;      ///< Empty = the first state.
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  static void Reflect(Fields<AnimatorLayer>& f);
};

struct AnimatorPosture {
  int value = 0;
  AssetRef<AnimationClip> clip;
  static void Reflect(Fields<AnimatorPosture>& f);
};

class AnimatorController : public DataAsset {
public:
  ENG_TYPE(AnimatorController)

  std::vector<AnimatorParameter> parameters;
  std::string postureParameter; ///< An integer parameter choosing the posture; empty = the first posture.
  std::vector<AnimatorPosture> postures;
  float postureBlend = 0.3f; ///< Seconds a change of posture takes. [>= 0]
  std::vector<AnimatorLayer> layers;

  void OnLoaded(LoadContext& ctx) override;

  // ---- What the animator runs on, built at load ----
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from; // -1: any state
    int to;
    std::vector<Condition> conditions;
    float duration, exitTime;
    bool hasExitTime, canTransitionToSelf;
  };
  struct Layer {
    ChannelMask mask;
    int defaultState = 0;
    std::vector<int> speedParameter;          // per state, -1 = none
    std::vector<Transition> anyState;         // from "Any", in order
    std::vector<std::vector<Transition>> own; // per state, in order
  };
  int FindParameter(std::string_view name) const; // -1 when none
  int FindState(int layer, std::string_view name) const;
  const std::vector<Layer>& compiledLayers() const { return compiled_; }
  int postureParameterIndex() const { return postureParameter_; }

private:
  void CompileLayer(LoadContext& ctx, std::size_t index);
  bool CompileCondition(LoadContext& ctx, const AnimatorCondition& condition, Condition& out) const;

  std::vector<Layer> compiled_;
  int postureParameter_ = -1;
};

} // namespace eng

ENG_ENUM_NAMES(eng::AnimatorParameterType,
               {{eng::AnimatorParameterType::Float, "Float"},
                {eng::AnimatorParameterType::Int, "Int"},
                {eng::AnimatorParameterType::Bool, "Bool"},
                {eng::AnimatorParameterType::Trigger, "Trigger"}});
ENG_ENUM_NAMES(eng::ConditionMode,
               {{eng::ConditionMode::If, "If"},
                {eng::ConditionMode::IfNot, "IfNot"},
                {eng::ConditionMode::Greater, "Greater"},
                {eng::ConditionMode::Less, "Less"},
                {eng::ConditionMode::Equals, "Equals"},
                {eng::ConditionMode::NotEqual, "NotEqual"}});
