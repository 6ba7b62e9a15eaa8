/*
 * Regroups a clip's keyframed poses into one curve per pose channel at load, then samples those
 * curves at a given time. OnLoaded checks the reflected fields and fills curves_, with keyed_
 * marking each channel that got a curve. Sample maps the time into the clip and has Evaluate ease
 * every curve. Sampling reads curves_, length and loop but not keys, so an edited key shows only
 * after OnLoaded runs again.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace eng {

void ClipKey::Reflect(Fields<ClipKey>& f) { f("time", &ClipKey::time)("pose", &ClipKey::pose); }

void AnimationEvent::Reflect(Fields<AnimationEvent>& f) {
  f("time", &AnimationEvent::time)("function", &AnimationEvent::function)("text", &AnimationEvent::text)(
      "number", &AnimationEvent::number);
}

ENG_REFLECT(AnimationClip, DataAsset) {
  f("length", &AnimationClip::length)("loop", &AnimationClip::loop)("keys", &AnimationClip::keys)(
      "events", &AnimationClip::events);
}

namespace {

bool TimeInClip(LoadContext& ctx, float time, float length) {
  if (time >= 0 && time <= length) return true;
  LoadPlace place(ctx, "time");
  ctx.Error(fmt::format("{} is outside the clip (0 to {} s)", time, length));
  return false;
}

} // namespace

void AnimationClip::OnLoaded(LoadContext& ctx) {
  // Cleared before the length check, so a clip with a bad length keeps no curves and Sample writes
  // nothing.
  curves_.clear();
  keyed_.reset();
  // Negating the comparison also catches NaN, which a plain length <= 0 would let through.
  if (!(length > 0) || !std::isfinite(length)) {
    LoadPlace place(ctx, "length");
    ctx.Error(fmt::format("a clip lasts more than 0 s, not {}", length));
    return;
  }
  std::vector<Curve> byChannel(kPoseChannelCount);
  {
    LoadPlace place(ctx, "keys");
    // Below any valid time, so a first key at 0 passes the strictly increasing check.
    float previous = -1;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      LoadPlace at(ctx, fmt::format("[{}]", k));
      const ClipKey& key = keys[k];
      if (!TimeInClip(ctx, key.time, length)) continue;
      if (key.time <= previous) {
        LoadPlace field(ctx, "time");
        ctx.Error(fmt::format("keys go forward in time: {} does not follow {}", key.time, previous));
      }
      previous = key.time;
      LoadPlace posePlace(ctx, "pose");
      for (const auto& [name, value] : key.pose) {
        const int channel = FindPoseChannel(name);
        if (channel < 0) {
          ctx.Error(fmt::format("'{}' is not a pose channel", name));
          continue;
        }
        Curve& curve = byChannel[static_cast<std::size_t>(channel)];
        curve.channel = channel;
        curve.times.push_back(key.time);
        curve.values.push_back(value);
      }
    }
  }
  {
    LoadPlace place(ctx, "events");
    for (std::size_t e = 0; e < events.size(); ++e) {
      LoadPlace at(ctx, fmt::format("[{}]", e));
      TimeInClip(ctx, events[e].time, length);
      if (events[e].function.empty()) {
        LoadPlace field(ctx, "function");
        ctx.Error("an animation event names the method it calls");
      }
    }
    // Stable, so events sharing a time keep their order in the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  for (Curve& curve : byChannel) {
    // Evaluate indexes the first key unchecked, so a curve without keys must not get into curves_.
    if (curve.times.empty()) continue;
    keyed_.set(static_cast<std::size_t>(curve.channel));
    curves_.push_back(std::move(curve));
  }
}

float AnimationClip::Evaluate(const Curve& curve, float time) const {
  const std::vector<float>& t = curve.times;
  const std::vector<float>& v = curve.values;
  const std::size_t n = t.size();
  if (n == 1) return v[0];
  // The segment [a, b] holding `time`; a looping clip wraps its last key to
  // its first one a length later.
  float ta, tb, va, vb;
  // The first key strictly after `time`, so a time exactly on a key starts that key's segment.
  const auto next = std::upper_bound(t.begin(), t.end(), time);
  if (next == t.begin()) {
    if (!loop) return v[0];
    ta = t[n - 1] - length, tb = t[0], va = v[n - 1], vb = v[0];
  } else if (next == t.end()) {
    if (!loop) return v[n - 1];
    // With length 1.2 and keys 120 at 0 and 150 at 0.6, time 0.9 eases from 0.6 to 1.2: u is 0.5,
    // giving 135.
    ta = t[n - 1], tb = t[0] + length, va = v[n - 1], vb = v[0];
  } else {
    const std::size_t i = static_cast<std::size_t>(next - t.begin());
    ta = t[i - 1], tb = t[i], va = v[i - 1], vb = v[i];
  }
  // Keys at both 0 and length make the wrapping segment empty; this avoids dividing by zero.
  if (tb <= ta) return vb;
  const float u = std::clamp((time - ta) / (tb - ta), 0.0f, 1.0f);
  return va + (vb - va) * u * u * (3 - 2 * u);
}

void AnimationClip::Sample(float time, PoseValues& pose) const {
  if (loop) {
    time = std::fmod(time, length);
    // fmod keeps the sign: with length 1.2, -0.3 stays -0.3 and becomes 0.9 here.
    if (time < 0) time += length;
  } else {
    time = std::clamp(time, 0.0f, length);
  }
  for (const Curve& curve : curves_) pose[static_cast<std::size_t>(curve.channel)] = Evaluate(curve, time);
}

} // namespace eng
