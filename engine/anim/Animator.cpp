/*
 * Runs a controller's compiled state machine and turns the result into a figure pose. Step moves
 * each layer's clocks, queues the clip events they pass, tries transitions and hands the events
 * out last; ApplyPose then samples the clips at those clocks and stacks them over the posture.
 * Parameters, layers and states are addressed by index, so values_ and layers_ fit only the
 * controller recorded in started_, and EnsureStarted rebuilds them when it changes. The setters
 * reach the state machine through version_, which tells a layer whether its condition-only
 * transitions need another look.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/HeadAimRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/model/CharacterFigure.h"

namespace eng {

ENG_REFLECT(Animator, Component) {
  f("controller", &Animator::controller)("figure", &Animator::figure)("speed", &Animator::speed);
}

namespace {
// Playing time still advances in full on a very long step, so events of passes beyond this cap are
// dropped, not deferred.
constexpr int kMaxLoopsPerFrame = 4;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
} // namespace

// ---- Parameters -----------------------------------------------------------------

void Animator::SetController(AssetRef<AnimatorController> asset) {
  controller = std::move(asset);
  // EnsureStarted returns early for the controller it last started, so the marker is cleared to
  // restart even when the same asset is installed again.
  started_ = nullptr;
  EnsureStarted();
}

// Also catches a controller assigned directly to the public field. The setters, Play and Step call
// it first, so a parameter set before the first step is not wiped by a later start.
void Animator::EnsureStarted() {
  const AnimatorController* c = asset();
  if (c == started_) return;
  started_ = c;
  values_.clear();
  layers_.clear();
  // Index -1 means no posture has been shown yet, so SamplePosture takes the first one without
  // blending from the previous controller's pose.
  postureIndex_ = -1;
  postureBlend_ = 1;
  if (!c) return;
  for (const AnimatorParameter& p : c->parameters)
    values_.push_back(p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int
                          ? p.defaultValue
                          : (p.defaultValue != 0 ? 1.0f : 0.0f));
  const auto& compiled = c->compiledLayers();
  for (std::size_t l = 0; l < compiled.size(); ++l) {
    // A new run has checked at 0 while version_ starts at 1 and only grows, so the first step does
    // not skip condition-only transitions.
    LayerRun run;
    run.current.state = compiled[l].defaultState;
    run.weight = l == 0 ? 1.0f : c->layers[l].weight;
    layers_.push_back(run);
  }
}

bool Animator::HasParameter(std::string_view name) const { return asset() && asset()->FindParameter(name) >= 0; }

namespace {
// Shared path of the setters. The version moves only on a real change, so setting a trigger that
// is already 1 does not make the layers check their transitions again.
template <class F> void WithParameter(const AnimatorController* c, std::vector<float>& values, std::uint64_t& version,
                                      std::string_view name, F&& set) {
  if (!c) return;
  const int index = c->FindParameter(name);
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return;
  float& value = values[static_cast<std::size_t>(index)];
  const float before = value;
  set(value);
  if (value != before) ++version;
}
} // namespace

void Animator::SetTrigger(std::string_view name) {
  EnsureStarted();
  WithParameter(asset(), values_, version_, name, [](float& v) { v = 1; });
}
void Animator::ResetTrigger(std::string_view name) {
  EnsureStarted();
  WithParameter(asset(), values_, version_, name, [](float& v) { v = 0; });
}
void Animator::SetBool(std::string_view name, bool value) {
  EnsureStarted();
  WithParameter(asset(), values_, version_, name, [value](float& v) { v = value ? 1.0f : 0.0f; });
}
void Animator::SetInteger(std::string_view name, int value) {
  EnsureStarted();
  WithParameter(asset(), values_, version_, name, [value](float& v) { v = static_cast<float>(value); });
}
void Animator::SetFloat(std::string_view name, float value) {
  EnsureStarted();
  WithParameter(asset(), values_, version_, name, [value](float& v) { v = value; });
}

float Animator::GetFloat(std::string_view name) const {
  const int index = asset() ? asset()->FindParameter(name) : -1;
  return index >= 0 && static_cast<std::size_t>(index) < values_.size() ? values_[static_cast<std::size_t>(index)] : 0;
}
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0; }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

// ---- Queries -------------------------------------------------------------------------

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < layerCount())
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::ClipLength(int layer, int state) const {
  const AnimationClip* clip =
      asset()->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip.get();
  return clip ? clip->length : 0;
}

// Clip seconds per second: state speed times animator speed times the optional parameter. With
// 1.5, 2 and 0.5 the rate is 1.5; a negative product becomes 0, so clips never run backwards.
// Needs a controller and valid indices.
float Animator::StateRate(int layer, int state) const {
  const AnimatorController& c = *asset();
  float rate = c.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].speed * speed;
  const int parameter =
      c.compiledLayers()[static_cast<std::size_t>(layer)].speedParameter[static_cast<std::size_t>(state)];
  if (parameter >= 0) rate *= values_[static_cast<std::size_t>(parameter)];
  return std::max(rate, 0.0f);
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
  AnimatorStateInfo info;
  if (!asset() || playing.state < 0) return info;
  const AnimatorState& state =
      asset()->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playing.state)];
  const float clipLength = ClipLength(layer, playing.state);
  const float rate = StateRate(layer, playing.state);
  info.name = state.name;
  info.tag = state.tag;
  // A 2 second clip at rate 0.5 reports 4 seconds; a state without a clip reports 0.
  info.length = rate > 0 ? clipLength / rate : (clipLength > 0 ? kInfinity : 0);
  info.normalizedTime = clipLength > 0 ? playing.time / clipLength : 0;
  info.loop = state.clip && state.clip->loop;
  info.valid = true;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  return layer >= 0 && layer < layerCount() ? Info(layer, layers_[static_cast<std::size_t>(layer)].current)
                                            : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  return layer >= 0 && layer < layerCount() ? Info(layer, layers_[static_cast<std::size_t>(layer)].next)
                                            : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return {run.blendDuration, run.blendDuration > 0 ? run.blend / run.blendDuration : 1};
}

bool Animator::Play(std::string_view state, int layer) {
  EnsureStarted();
  const int index = asset() ? asset()->FindState(layer, state) : -1;
  if (index < 0 || layer >= layerCount()) return false;
  LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  run.current = {index, 0};
  run.next = {};
  // Makes the next step look at condition-only transitions even if no parameter has changed.
  // Parameters are left alone, so a trigger still set can lead straight out of the new state.
  run.checked = 0;
  return true;
}

// ---- The state machine ---------------------------------------------------------------

void Animator::Step(float deltaTime) {
  EnsureStarted();
  const AnimatorController* c = asset();
  if (!c) return;
  const auto keep = controller.shared(); // listeners may swap the controller while events go out
  lastDelta_ = deltaTime;
  pending_.clear();
  for (int l = 0; l < layerCount(); ++l) {
    LayerRun& run = layers_[static_cast<std::size_t>(l)];
    Advance(l, run.current, deltaTime);
    if (run.next.state >= 0) {
      Advance(l, run.next, deltaTime);
      // The blend follows the animator's speed, not the rate of either state: at speed 2 a 0.2
      // second blend is over in 0.1 seconds.
      run.blend += deltaTime * speed;
      if (run.blend >= run.blendDuration) {
        // The target keeps its clip time as it becomes current. While blending, TryTransitions
        // passed over the state's own transitions yet marked the version as checked, so checked
        // returns to 0 and they get their turn in this same step.
        run.current = run.next;
        run.next = {};
        run.checked = 0;
      }
    }
    TryTransitions(l);
  }
  // Sent only after the last layer is done, because a listener may install another controller and
  // replace layers_, into which the loop holds a reference. A parameter set by a listener is
  // judged in the next step.
  for (const auto& [event, clip] : pending_) Dispatch(*event, *clip);
}

void Animator::Advance(int layer, Playing& playing, float deltaTime) {
  if (playing.state < 0) return;
  const float from = playing.time;
  playing.time += deltaTime * StateRate(layer, playing.state);
  FireEvents(layer, playing.state, from, playing.time);
}

void Animator::FireEvents(int layer, int state, float from, float to) {
  const AnimationClip* clip =
      asset()->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip.get();
  // Without the last test, a stopped one-shot clip standing exactly at its end would fire its end
  // event on every step.
  if (!clip || clip->events.empty() || !(to > from)) return;
  const float length = clip->length;
  // Windows are half-open, so an event on the border between two frames belongs to the later one.
  // A one-shot clip reaching its end sets includeEnd to collect an event placed exactly there.
  auto fire = [&](float a, float b, bool includeEnd) {
    for (const AnimationEvent& e : clip->events)
      if (e.time >= a && (e.time < b || (includeEnd && e.time <= b))) pending_.emplace_back(&e, clip);
  };
  if (!clip->loop) {
    if (from <= length) fire(from, std::min(to, length), to >= length);
    return;
  }
  // Window by window over the passes the frame covered: [from, to) in clip time.
  float pass = std::floor(from / length);
  // With a length of 1, a step from 0.8 to 2.3 gives the windows [0.8, 1), [0, 1) and [0, 0.3),
  // then stops.
  for (int loops = 0; loops < kMaxLoopsPerFrame; ++loops, pass += 1) {
    const float start = pass * length;
    fire(std::max(from - start, 0.0f), std::min(to - start, length), false);
    if (to - start <= length) break;
  }
}

// A listener that takes the event does not keep it from the others. EnsureStarted leaves unheard_
// alone, so a change of controller does not repeat a warning.
void Animator::Dispatch(const AnimationEvent& event, const AnimationClip& clip) {
  bool taken = false;
  for (AnimationEventListener* listener : object().GetComponents<AnimationEventListener>())
    if (listener->isActiveAndEnabled() && listener->OnAnimationEvent(event)) taken = true;
  if (taken || std::find(unheard_.begin(), unheard_.end(), event.function) != unheard_.end()) return;
  unheard_.push_back(event.function);
  Log::Warning(fmt::format("Animator '{}': nothing takes the animation event '{}' of '{}'", object().name,
                           event.function, clip.assetPath()));
}

// The index is used unchecked because CompileLayer drops transitions whose conditions do not
// resolve. Exact comparison is reached for integer parameters only, as CompileCondition refuses
// Equals and NotEqual for floats.
bool Animator::Holds(const AnimatorController::Condition& condition) const {
  const float v = values_[static_cast<std::size_t>(condition.parameter)];
  switch (condition.mode) {
    case ConditionMode::If:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
    case ConditionMode::Greater:
      return v > condition.threshold;
    case ConditionMode::Less:
      return v < condition.threshold;
    case ConditionMode::Equals:
      return v == condition.threshold;
    case ConditionMode::NotEqual:
      return v != condition.threshold;
  }
  return false;
}

void Animator::TryTransitions(int layer) {
  const AnimatorController::Layer& compiled = asset()->compiledLayers()[static_cast<std::size_t>(layer)];
  LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  const bool blending = run.next.state >= 0;
  // During a blend only an any-state transition to another state may start;
  // it takes over from the state being blended into.
  const Playing& current = blending ? run.next : run.current;
  // Conditions depend on parameters alone, so with an unchanged version the answer is still no.
  // Transitions with an exit time are tried regardless, since their clock moves on.
  const bool changed = run.checked != version_;
  run.checked = version_;
  auto ready = [&](const AnimatorController::Transition& t) {
    if (!t.hasExitTime && !changed) return false;
    if (t.hasExitTime) {
      const float clipLength = ClipLength(layer, current.state);
      // With a 2 second clip and an exit time of 0.75 this waits for 1.5 clip seconds. A state
      // without length does not wait.
      if (clipLength > 0 && current.time < t.exitTime * clipLength) return false;
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return Holds(c); });
  };
  for (const auto& t : compiled.anyState) {
    if (t.to == current.state && !t.canTransitionToSelf) continue;
    if (!ready(t)) continue;
    if (blending) {
      // After these two lines current refers to the emptied next, so only t may be used before
      // returning.
      run.current = run.next;
      run.next = {};
    }
    return StartTransition(layer, t);
  }
  if (blending) return;
  for (const auto& t : compiled.own[static_cast<std::size_t>(current.state)])
    if (ready(t)) return StartTransition(layer, t);
}

// Triggers are cleared at once, so when layers share one, the lower layer that starts on it leaves
// nothing for the layers stepped after it.
void Animator::StartTransition(int layer, const AnimatorController::Transition& transition) {
  for (const auto& condition : transition.conditions)
    if (asset()->parameters[static_cast<std::size_t>(condition.parameter)].type == AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(condition.parameter)] = 0;
  ++version_; // a new state has transitions of its own to check
  LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  // A cut fills current directly and leaves next empty, so it does not count as being in a
  // transition.
  if (transition.duration <= 0) {
    run.current = {transition.to, 0};
    run.next = {};
    return;
  }
  run.next = {transition.to, 0};
  run.blend = 0;
  run.blendDuration = transition.duration;
}

// ---- The pose --------------------------------------------------------------------------

void Animator::SamplePosture(float deltaTime, PoseValues& out) {
  static const PoseValues rest = ToValues(FigurePose{});
  const AnimatorController& c = *asset();
  out = rest;
  if (c.postures.empty()) return;
  int index = 0;
  if (const int p = c.postureParameterIndex(); p >= 0) {
    const int value = static_cast<int>(values_[static_cast<std::size_t>(p)]);
    for (std::size_t i = 0; i < c.postures.size(); ++i)
      if (c.postures[i].value == value) index = static_cast<int>(i);
  }
  if (index != postureIndex_) {
    // Blends from the posture last shown, which may itself be halfway between two, so a change
    // during a blend causes no jump.
    previousPosture_ = posture_;
    postureBlend_ = postureIndex_ < 0 ? 1.0f : 0.0f;
    postureIndex_ = index;
  }
  postureTime_ += deltaTime * speed;
  if (const AnimationClip* clip = c.postures[static_cast<std::size_t>(index)].clip.get())
    clip->Sample(postureTime_, out);
  if (postureBlend_ < 1) {
    // Not scaled by speed: with postureBlend 0.3 a step of 0.03 adds 0.1 to the weight.
    postureBlend_ = c.postureBlend > 0 ? std::min(1.0f, postureBlend_ + deltaTime / c.postureBlend) : 1.0f;
    for (int i = 0; i < kPoseChannelCount; ++i)
      out[i] = previousPosture_[i] + (out[i] - previousPosture_[i]) * postureBlend_;
  }
  posture_ = out;
}

void Animator::SampleState(int layer, const Playing& playing, PoseValues& inout) const {
  if (playing.state < 0) return;
  if (const AnimationClip* clip =
          asset()->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playing.state)].clip.get())
    clip->Sample(playing.time, inout);
}

void Animator::ApplyPose() {
  // Between a change of the controller field and the next start, the indices in layers_ belong to
  // the old asset, so the figure keeps its last pose.
  if (!asset() || started_ != asset()) return;
  PoseValues out;
  SamplePosture(lastDelta_, out);
  const auto& compiled = asset()->compiledLayers();
  for (int l = 0; l < layerCount(); ++l) {
    const LayerRun& run = layers_[static_cast<std::size_t>(l)];
    // Both states of a blend start from what lies below, so blending to a state without a clip
    // fades the layer out.
    PoseValues layerPose = out;
    SampleState(l, run.current, layerPose);
    if (run.next.state >= 0) {
      PoseValues into = out;
      SampleState(l, run.next, into);
      const float w = run.blendDuration > 0 ? std::min(run.blend / run.blendDuration, 1.0f) : 1.0f;
      for (int i = 0; i < kPoseChannelCount; ++i) layerPose[i] += (into[i] - layerPose[i]) * w;
    }
    const ChannelMask& mask = compiled[static_cast<std::size_t>(l)].mask;
    const float weight = run.weight;
    // With 10 below, 30 in the layer and weight 0.5, a channel ends at 20, and the next layer
    // builds on that.
    for (int i = 0; i < kPoseChannelCount; ++i)
      if (mask[static_cast<std::size_t>(i)]) out[i] += (layerPose[i] - out[i]) * weight;
  }
  // Stored before the figure is needed and before head aiming, so pose() works without a figure
  // and leaves the aim out.
  pose_ = out;
  CharacterFigure* target = figure.Get();
  if (!target) return;
  ToPose(out, target->pose);
  if (const HeadAimRig* rig = GetComponent<HeadAimRig>()) rig->Apply(*target, target->pose);
  target->UpdateBones();
}

// ---- Life --------------------------------------------------------------------------------

void Animator::OnEnable() {
  if (!figure) figure = Ref<CharacterFigure>(object().GetComponentInChildren<CharacterFigure>(true));
  // Re-enabling with the same controller resets nothing, so parameters and playing states carry on
  // where the disable left them.
  EnsureStarted();
  Engine::Current().Module<AnimatorSystem>().Join(this);
}

void Animator::OnDisable() {
  // The engine or the module may be gone by the time a component is disabled, so both lookups
  // allow for null.
  if (Engine* engine = Engine::TryCurrent())
    if (auto* system = engine->FindModule<AnimatorSystem>()) system->Leave(this);
}

} // namespace eng
