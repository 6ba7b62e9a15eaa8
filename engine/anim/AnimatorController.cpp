/*
 * Turns authored controller data into index-based tables that the animator can step without
 * looking up names. The Reflect functions tie each field to its key in the data; OnLoaded then
 * checks the parameters and the posture and has CompileLayer resolve the names in each layer.
 * Problems go to the LoadContext under nested places that name the field, and the code carries on
 * with a fallback index or leaves the faulty transition out, so one load can report several. The
 * compiled layers keep the authored order, which lets one index serve both lists.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

namespace eng {

void AnimatorParameter::Reflect(Fields<AnimatorParameter>& f) {
  f("name", &AnimatorParameter::name)("type", &AnimatorParameter::type)("defaultValue",
                                                                        &AnimatorParameter::defaultValue);
}

void AnimatorCondition::Reflect(Fields<AnimatorCondition>& f) {
  f("parameter", &AnimatorCondition::parameter)("mode", &AnimatorCondition::mode)("threshold",
                                                                                  &AnimatorCondition::threshold);
}

void AnimatorState::Reflect(Fields<AnimatorState>& f) {
  f("name", &AnimatorState::name)("clip", &AnimatorState::clip)("speed", &AnimatorState::speed)(
      "speedParameter", &AnimatorState::speedParameter)("tag", &AnimatorState::tag);
}

void AnimatorTransition::Reflect(Fields<AnimatorTransition>& f) {
  f("from", &AnimatorTransition::from)("to", &AnimatorTransition::to)("conditions", &AnimatorTransition::conditions)(
      "duration", &AnimatorTransition::duration)("hasExitTime", &AnimatorTransition::hasExitTime)(
      "exitTime", &AnimatorTransition::exitTime)("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorLayer::Reflect(Fields<AnimatorLayer>& f) {
  f("name", &AnimatorLayer::name)("weight", &AnimatorLayer::weight)("mask", &AnimatorLayer::mask)(
      "defaultState", &AnimatorLayer::defaultState)("states", &AnimatorLayer::states)("transitions",
                                                                                      &AnimatorLayer::transitions);
}

void AnimatorPosture::Reflect(Fields<AnimatorPosture>& f) {
  f("value", &AnimatorPosture::value)("clip", &AnimatorPosture::clip);
}

ENG_REFLECT(AnimatorController, DataAsset) {
  f("parameters", &AnimatorController::parameters)("postureParameter", &AnimatorController::postureParameter)(
      "postures", &AnimatorController::postures)("postureBlend", &AnimatorController::postureBlend)(
      "layers", &AnimatorController::layers);
}

namespace {

// Scoped "name[i]" place for error messages.
struct ItemPlace {
  ItemPlace(LoadContext& ctx, const char* list, std::size_t i) : a(ctx, list), b(ctx, fmt::format("[{}]", i)) {}
  // Declared in nesting order: the list is entered before the index, and destruction leaves them
  // in reverse.
  LoadPlace a, b;
};

void CheckNonNegative(LoadContext& ctx, const char* field, float value) {
  // Infinity is refused as well, and so is NaN, which fails the first comparison.
  if (value >= 0 && std::isfinite(value)) return;
  LoadPlace place(ctx, field);
  ctx.Error(fmt::format("must be 0 or more, not {}", value));
}

} // namespace

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Searches the authored layers, not compiled_, because CompileLayer calls it before its own layer
// has been added there. Of equal names the first is found.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::CompileCondition(LoadContext& ctx, const AnimatorCondition& condition, Condition& out) const {
  // Filled before the checks, so out may hold the index -1 and is usable only when the result is
  // true.
  out = {FindParameter(condition.parameter), condition.mode, condition.threshold};
  if (out.parameter < 0) {
    LoadPlace place(ctx, "parameter");
    ctx.Error(fmt::format("no parameter '{}'", condition.parameter));
    return false;
  }
  const AnimatorParameterType type = parameters[static_cast<std::size_t>(out.parameter)].type;
  const bool logical = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  const bool asksLogical = condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot;
  // Bools and triggers take only If and IfNot, integers the four comparisons, floats only Greater
  // and Less, since exact equality on fractional values is unreliable. A float with Equals gets
  // past the logical test but fails the last one and is reported under its mode.
  const bool fits = logical ? asksLogical
                            : !asksLogical &&
          (type == AnimatorParameterType::Int ||
           (condition.mode != ConditionMode::Equals && condition.mode != ConditionMode::NotEqual));
  if (!fits) {
    LoadPlace place(ctx, "mode");
    ctx.Error(fmt::format("'{}' does not suit the {} parameter '{}'", EnumNames<ConditionMode>::Name(condition.mode),
                          EnumNames<AnimatorParameterType>::Name(type), condition.parameter));
    return false;
  }
  return true;
}

void AnimatorController::CompileLayer(LoadContext& ctx, std::size_t index) {
  const AnimatorLayer& layer = layers[index];
  ItemPlace place(ctx, "layers", index);
  Layer out;
  if (layer.states.empty()) ctx.Error("a layer has at least one state");
  if (!(layer.weight >= 0 && layer.weight <= 1)) {
    LoadPlace field(ctx, "weight");
    ctx.Error(fmt::format("a weight is from 0 to 1, not {}", layer.weight));
  }
  // Otherwise the mask is the union of the named groups, so names that overlap do no harm.
  if (layer.mask.empty()) out.mask.set();
  for (std::size_t m = 0; m < layer.mask.size(); ++m) {
    ChannelMask group;
    if (FindChannelGroup(layer.mask[m], group)) {
      out.mask |= group;
    } else {
      ItemPlace at(ctx, "mask", m);
      ctx.Error(fmt::format("'{}' is no pose channel or channel group", layer.mask[m]));
    }
  }
  std::set<std::string> names;
  for (std::size_t s = 0; s < layer.states.size(); ++s) {
    ItemPlace at(ctx, "states", s);
    const AnimatorState& state = layer.states[s];
    if (!names.insert(state.name).second) ctx.Error(fmt::format("a second state named '{}'", state.name));
    CheckNonNegative(ctx, "speed", state.speed);
    int speedParameter = -1;
    if (!state.speedParameter.empty()) {
      speedParameter = FindParameter(state.speedParameter);
      if (speedParameter < 0 ||
          parameters[static_cast<std::size_t>(speedParameter)].type != AnimatorParameterType::Float) {
        LoadPlace field(ctx, "speedParameter");
        ctx.Error(fmt::format("no float parameter '{}'", state.speedParameter));
        speedParameter = -1;
      }
    }
    // Pushed even after a faulty name, because the list is indexed by state and a gap would shift
    // the later ones. StateRate reads -1 as no multiplier.
    out.speedParameter.push_back(speedParameter);
  }
  out.own.resize(layer.states.size());
  if (!layer.defaultState.empty()) {
    out.defaultState = FindState(static_cast<int>(index), layer.defaultState);
    if (out.defaultState < 0) {
      LoadPlace field(ctx, "defaultState");
      ctx.Error(fmt::format("no state '{}'", layer.defaultState));
      // Keeps the index usable, as EnsureStarted copies it into the layer's run unchecked.
      out.defaultState = 0;
    }
  }
  for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
    ItemPlace at(ctx, "transitions", t);
    const AnimatorTransition& transition = layer.transitions[t];
    Transition compiled{-1,
                        FindState(static_cast<int>(index), transition.to),
                        {},
                        transition.duration,
                        transition.exitTime,
                        transition.hasExitTime,
                        transition.canTransitionToSelf};
    // The source index is -1 both for "Any" and for a name that was not found. This flag tells
    // them apart; without it a misspelt source would land among the any-state transitions and
    // could start from other states.
    bool ok = true;
    if (transition.from != "Any") {
      compiled.from = FindState(static_cast<int>(index), transition.from);
      if (compiled.from < 0) {
        LoadPlace field(ctx, "from");
        ctx.Error(fmt::format("no state '{}' (or \"Any\")", transition.from));
        ok = false;
      }
    }
    if (compiled.to < 0) {
      LoadPlace field(ctx, "to");
      ctx.Error(fmt::format("no state '{}'", transition.to));
      ok = false;
    }
    CheckNonNegative(ctx, "duration", transition.duration);
    CheckNonNegative(ctx, "exitTime", transition.exitTime);
    // Conditions after a faulty one are still compiled, so that each can report its own error.
    for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
      ItemPlace conditionPlace(ctx, "conditions", c);
      Condition condition{};
      if (CompileCondition(ctx, transition.conditions[c], condition)) compiled.conditions.push_back(condition);
      else ok = false;
    }
    // The whole transition goes, not just the faulty condition: with one condition fewer it would
    // start more easily than authored, and Holds would read outside values_ with an index of -1.
    if (!ok) continue;
    // Appending keeps the authored order, which TryTransitions treats as priority.
    if (compiled.from < 0) out.anyState.push_back(std::move(compiled));
    else out.own[static_cast<std::size_t>(compiled.from)].push_back(std::move(compiled));
  }
  compiled_.push_back(std::move(out));
}

void AnimatorController::OnLoaded(LoadContext& ctx) {
  // CompileLayer appends, so earlier results are cleared to keep compiled_ in step with layers if
  // this runs again.
  compiled_.clear();
  postureParameter_ = -1;
  {
    std::set<std::string> names;
    for (std::size_t p = 0; p < parameters.size(); ++p) {
      // An empty postureParameter or speedParameter means none, so a parameter without a name
      // could not be chosen there. A repeated name would hide the later parameter from
      // FindParameter.
      if (parameters[p].name.empty() || !names.insert(parameters[p].name).second) {
        ItemPlace at(ctx, "parameters", p);
        LoadPlace field(ctx, "name");
        ctx.Error(fmt::format("parameter names are unique and not empty: '{}'", parameters[p].name));
      }
    }
  }
  if (!postureParameter.empty()) {
    postureParameter_ = FindParameter(postureParameter);
    // SamplePosture compares the parameter as an integer with each posture's value, hence the
    // type. The -1 left after an error makes it use the first posture.
    if (postureParameter_ < 0 ||
        parameters[static_cast<std::size_t>(postureParameter_)].type != AnimatorParameterType::Int) {
      LoadPlace field(ctx, "postureParameter");
      ctx.Error(fmt::format("no integer parameter '{}'", postureParameter));
      postureParameter_ = -1;
    }
  }
  CheckNonNegative(ctx, "postureBlend", postureBlend);
  if (layers.empty()) ctx.Error("a controller has at least one layer");
  for (std::size_t l = 0; l < layers.size(); ++l) CompileLayer(ctx, l);
}

} // namespace eng
