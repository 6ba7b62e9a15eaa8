// Values, punch and shake: what a tween reads when it starts and writes each
// step, and a tween's own delay, loops, end and death.
#include "engine/tween/TweenManagerImpl.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/quaternion_exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/tween/EaseCurves.h"

namespace eng {
namespace {

// For rotations this is the angle in degrees: a quarter turn has a dot product of about 0.707,
// whose acos is 45, doubled to 90. The absolute value is needed because q and -q are the same
// rotation, and the cap at 1 keeps rounding from pushing acos out of its range.
float Distance(ValueKind k, const float* a, const float* b) {
  if (k == ValueKind::Quat) {
    const float d = std::min(1.0f, std::fabs(glm::dot(Quat(a), Quat(b))));
    return glm::degrees(2.0f * std::acos(d));
  }
  float sum = 0;
  for (int i = 0; i < Components(k); ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
  return std::sqrt(sum);
}

} // namespace

// ---- values ------------------------------------------------------------------------------

// Reads the start value and resolves the end; false when the tween died meanwhile.
bool TweenManager::Impl::Capture(std::uint32_t i) {
  TweenSlot& s = tweens[i];
  TweenDetails& x = tweenDetails[i];
  // Values are captured once. A rewind keeps this flag, so a replay starts from the same value
  // instead of reading the getter again.
  if (s.c.flags & kCaptured) return true;
  if (TargetGone(s)) { // its getter may read the dead target
    if (!(s.c.flags & kOwned)) KillTween(i, false);
    return false;
  }
  const TweenRef r = tweenRef(i);
  // Used when there is no getter: zero, or the identity rotation for a quaternion. By tweens skip
  // the getter here because Value reads it at each step.
  float cur[4] = {0, 0, 0, 1};
  if (s.mode != TweenMode::By && x.get && !Guarded("getter", [&] { x.get(cur); })) {
    KillTween(i, false);
    return false;
  }
  // The getter is user code and may have killed this tween.
  if (!isAlive(r)) return false;
  switch (s.mode) {
    case TweenMode::To:
      std::copy(cur, cur + 4, s.from);
      // A relative end is added to the value just read: at 3 with an argument of 2 the tween ends
      // at 5.
      if (s.c.flags & kRelative) Add(s.kind, cur, x.arg, s.to);
      else std::copy(x.arg, x.arg + 4, s.to);
      break;
    case TweenMode::By:
      std::fill(s.from, s.from + 4, 0.0f);
      std::copy(x.arg, x.arg + 4, s.to);
      std::fill(x.applied, x.applied + 4, 0.0f);
      break;
    case TweenMode::Punch:
      std::copy(cur, cur + 4, s.from);
      break;
    case TweenMode::Shake:
      std::copy(cur, cur + 4, s.from);
      BuildShake(s, x);
      break;
  }
  // Needs s.from and s.to, so it has to follow the switch.
  ResolveSpeed(s);
  s.c.flags |= kCaptured;
  return true;
}

// Until now the duration field held a speed in units per second. Going from 0 to 10 at speed 5
// gives 2 seconds and an inverse of 0.5. Clearing the flag keeps the result from being treated as
// a speed again.
void TweenManager::Impl::ResolveSpeed(TweenSlot& s) {
  if (!(s.c.flags & kSpeedBased)) return;
  const float speed = s.c.duration;
  s.c.duration = speed > 0 ? Distance(s.kind, s.from, s.to) / speed : 0;
  s.inv = s.c.duration > 0 ? 1.0f / s.c.duration : 0.0f;
  if (speed <= 0) Log::Warning(fmt::format("Tween speed {} is not positive; the tween ends at once", speed));
  s.c.flags &= ~kSpeedBased;
}

// Draws the random offsets once, at capture, so later loops and replays repeat the same shake.
// Vibrato 10 over 0.5 seconds gives 5 offsets.
void TweenManager::Impl::BuildShake(const TweenSlot& s, TweenDetails& x) {
  const glm::vec3 strength = Vec3(x.arg);
  // Axes with zero strength are masked out before normalizing, so they take no share of the
  // direction's length.
  const glm::vec3 mask(strength.x != 0, strength.y != 0, strength.z != 0);
  const int n = std::max(2, static_cast<int>(std::lround(x.vibrato * s.c.duration)));
  x.shake.assign(static_cast<std::size_t>(n), glm::vec3(0));
  glm::vec3 dir(0);
  for (int k = 0; k < n; ++k) {
    const glm::vec3 jitter(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    // Each shake swings back against the previous one. Randomness 0 reverses it exactly, 90 adds
    // the full jitter.
    glm::vec3 d = (k == 0 ? jitter : -dir + jitter * (x.randomness / 90.0f)) * mask;
    const float len = glm::length(d);
    // When jitter cancels the direction, the mask with alternating sign replaces it. The lower
    // bound of 1 avoids dividing by zero when every strength is 0.
    d = len > 1e-4f ? d / len : (k % 2 ? -mask : mask) / std::max(1.0f, glm::length(mask));
    dir = d;
    // Randomness also varies the size of each shake a little.
    const float size = Random::Range(1.0f - x.randomness / 360.0f, 1.0f);
    // With 5 offsets the factor falls from 1 for the first to 0.2 for the last.
    const float fade = x.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    x.shake[static_cast<std::size_t>(k)] = d * strength * (size * fade);
  }
}

// A sine that fades linearly to zero. With 5 half swings, t = 0.1 is the first peak at 0.9 of the
// strength, and t = 0.3 swings back by 0.7 times the elasticity; elasticity 0 removes the backward
// swings.
glm::vec3 TweenManager::Impl::PunchOffset(const TweenDetails& x, float duration, float t) const {
  const float halfSwings = std::max(2.0f, std::round(static_cast<float>(x.vibrato) * duration));
  float wave = std::sin(glm::pi<float>() * halfSwings * t);
  if (wave < 0) wave *= x.elasticity;
  return Vec3(x.arg) * (wave * (1.0f - t));
}

glm::vec3 TweenManager::Impl::ShakeOffset(const TweenDetails& x, float t) const {
  // Segments: 0 -> shake[0] -> ... -> shake[n-1] -> 0.
  const std::size_t n = x.shake.size();
  if (n == 0) return glm::vec3(0);
  const float at = t * static_cast<float>(n + 1);
  // n offsets make n + 1 segments. With n = 5, t = 0.25 gives at = 1.5, halfway from shake[0] to
  // shake[1]. At t = 1 the index is capped at 5, so f is 1 and the result is zero.
  const std::size_t k = std::min(static_cast<std::size_t>(at), n);
  const float f = at - static_cast<float>(k);
  const glm::vec3 a = k == 0 ? glm::vec3(0) : x.shake[k - 1];
  const glm::vec3 b = k >= n ? glm::vec3(0) : x.shake[k];
  return a + (b - a) * f;
}

// Writes the value at the current loop and position. False: the target is gone.
bool TweenManager::Impl::Apply(std::uint32_t i) {
  TweenSlot& s = tweens[i];
  if (TargetGone(s)) return false;
  // A zero-length tween counts as being at its end.
  const float t = s.c.duration > 0 ? Clamp01(s.c.pos / s.c.duration) : 1.0f;
  // Odd yoyo loops mirror the time before easing, so the way back retraces the same curve.
  const bool backwards = s.c.loopType == LoopType::Yoyo && (s.c.loop & 1);
  const float e = detail::EaseCurve(s.c.ease, backwards ? 1.0f - t : t);
  float v[4] = {0, 0, 0, 0};
  // Gives the same result as Value without touching the details. From 0 to 10, incremental loop 2
  // at e = 0.5 yields 5 + 20 = 25.
  if (s.mode == TweenMode::To && s.kind == ValueKind::Float) {
    v[0] = s.from[0] + (s.to[0] - s.from[0]) * e;
    if (s.c.loopType == LoopType::Incremental) v[0] += static_cast<float>(s.c.loop) * (s.to[0] - s.from[0]);
  } else {
    Value(i, e, v);
  }
  s.set(v);
  return true;
}

void TweenManager::Impl::Value(std::uint32_t i, float e, float* v) {
  TweenSlot& s = tweens[i];
  TweenDetails& x = tweenDetails[i];
  const int n = Components(s.kind);
  const float loop = s.c.loopType == LoopType::Incremental ? static_cast<float>(s.c.loop) : 0.0f;
  switch (s.mode) {
    case TweenMode::To:
      if (s.kind == ValueKind::Quat) {
        glm::quat q = glm::slerp(Quat(s.from), Quat(s.to), e);
        // Turns by the whole from-to rotation once per finished loop: for 0 to 90 degrees, loop 1
        // at e = 0.5 gives 135.
        if (loop > 0) q = glm::pow(Quat(s.to) * glm::inverse(Quat(s.from)), loop) * q;
        Store(q, v);
      } else {
        for (int k = 0; k < n; ++k) v[k] = s.from[k] + (s.to[k] - s.from[k]) * (e + loop);
      }
      break;
    case TweenMode::By: {
      // Add what changed since the last step on top of the current value.
      float cur[4] = {0, 0, 0, 1}, step[4];
      if (x.get) x.get(cur);
      for (int k = 0; k < 4; ++k) {
        // With a delta of 10, moving from e = 0.2 to 0.5 adds 5 - 2 = 3, so changes made by others
        // are kept. After a rewind to e = 0 the step is negative and takes back what was added.
        const float d = s.to[k] * (e + loop);
        step[k] = d - x.applied[k];
        x.applied[k] = d;
      }
      if (s.kind == ValueKind::Quat) {
        // Quaternion deltas are Euler degrees here.
        Store(Quat(cur) * glm::quat(glm::radians(Vec3(step))), v);
      } else {
        for (int k = 0; k < n; ++k) v[k] = cur[k] + step[k];
      }
      break;
    }
    case TweenMode::Punch:
    case TweenMode::Shake: {
      // Offsets build on the captured start, not the current value, and are zero at e = 1, so the
      // value returns to where it began.
      const glm::vec3 off = s.mode == TweenMode::Punch ? PunchOffset(x, s.c.duration, e) : ShakeOffset(x, e);
      if (s.kind == ValueKind::Quat) {
        Store(Quat(s.from) * glm::quat(glm::radians(off)), v);
      } else {
        v[0] = s.from[0] + off.x, v[1] = s.from[1] + off.y, v[2] = s.from[2] + off.z;
      }
      break;
    }
  }
}

// ---- a tween's own loops -----------------------------------------------------------------

// Delay over: capture the values and fire OnStart. False when it died meanwhile.
bool TweenManager::Impl::StartTween(std::uint32_t i) {
  const TweenRef r = tweenRef(i);
  if (!Capture(i)) return false;
  TweenSlot& s = tweens[i];
  // Set before OnStart fires, so completing the tween from that callback does not start it a
  // second time.
  s.c.flags |= kStarted;
  Fire(tweenDetails[i], Callback::Start);
  return isAlive(r);
}

// Writes the value and fires OnUpdate; false when the tween is gone afterwards.
bool TweenManager::Impl::Write(std::uint32_t i) {
  const TweenRef r = tweenRef(i);
  if (!Apply(i)) {
    // An owned tween is not killed here; the false result tells the caller.
    if (!(tweens[i].c.flags & kOwned)) KillTween(i, false);
    return false;
  }
  if (tweens[i].c.flags & kHasUpdate) Fire(tweenDetails[i], Callback::Update);
  return isAlive(r);
}

void TweenManager::Impl::StepTween(std::uint32_t i, float dt) {
  TweenSlot& s = tweens[i];
  if (TargetGone(s)) return KillTween(i, false);
  if (!(s.c.flags & kStarted)) {
    s.c.waited += dt;
    if (s.c.waited < s.c.delay - kEps) return;
    // Time beyond the delay goes into the first loop: with a delay of 1, 0.9 waited and a step of
    // 0.25, the tween starts 0.15 in.
    dt = std::max(0.0f, s.c.waited - s.c.delay);
    s.c.waited = s.c.delay;
    s.c.pos = 0;
    if (!StartTween(i)) return;
  }
  AdvanceTween(i, dt);
}

void TweenManager::Impl::AdvanceTween(std::uint32_t i, float dt) {
  TweenSlot& s = tweens[i];
  const TweenRef r = tweenRef(i);
  s.c.pos += dt;
  while (s.c.pos >= s.c.duration - kEps) {
    if (s.c.loops >= 0 && s.c.loop + 1 >= s.c.loops) return FinishTween(i);
    // The time past the end of this loop belongs to the next one.
    s.c.pos = std::max(0.0f, s.c.pos - s.c.duration);
    ++s.c.loop;
    Fire(tweenDetails[i], Callback::StepComplete);
    // The callback may have killed, completed or paused the tween, and then no value may be
    // written.
    if (!isAlive(r) || (s.c.flags & (kComplete | kPaused))) return;
    if (s.c.duration <= kEps && s.c.loops < 0) break; // zero-length endless loop: one per step
  }
  Write(i);
}

void TweenManager::Impl::FinishTween(std::uint32_t i) {
  TweenSlot& s = tweens[i];
  const TweenRef r = tweenRef(i);
  s.c.pos = s.c.duration;
  if (s.c.loops > 0) s.c.loop = s.c.loops - 1;
  // Set before any callback runs, so a Complete or completing Kill made from one does not finish
  // the tween again.
  s.c.flags |= kComplete;
  if (!Write(i)) return;
  Fire(tweenDetails[i], Callback::StepComplete);
  if (!isAlive(r)) return;
  Fire(tweenDetails[i], Callback::Complete);
  if (!isAlive(r)) return;
  if ((s.c.flags & kAutoKill) && !(s.c.flags & kOwned)) return KillTween(i, false);
  // A tween that stays alive wakes its waiters here; otherwise KillTween does it.
  WakeWaiters(tweenDetails[i]);
}

void TweenManager::Impl::KillTween(std::uint32_t i, bool complete) {
  TweenSlot& s = tweens[i];
  if (!(s.c.flags & kAlive)) return;
  Busy busy(*this);
  if (complete && !(s.c.flags & kComplete) && s.c.loops >= 0 && !TargetGone(s)) {
    const TweenRef r = tweenRef(i);
    CompleteTween(i);
    // Completing may already have killed the tween through auto-kill, and releasing it twice would
    // put the slot on the pending list twice.
    if (!isAlive(r)) return;
  }
  // Released before OnKill fires, so a kill from inside that callback finds the tween dead and
  // returns.
  Release(s.c, liveTweens, pendingTweens, i);
  TweenDetails& x = tweenDetails[i];
  Fire(x, Callback::Kill);
  WakeWaiters(x);
}

void TweenManager::Impl::CompleteTween(std::uint32_t i) {
  TweenSlot& s = tweens[i];
  // An endless tween has no end to jump to.
  if ((s.c.flags & kComplete) || s.c.loops < 0) return;
  if (!(s.c.flags & kStarted)) {
    // Skips the rest of the delay, but still captures the values and fires OnStart before
    // finishing.
    s.c.waited = s.c.delay;
    if (!StartTween(i)) return;
  }
  FinishTween(i);
}

void TweenManager::Impl::RewindTween(std::uint32_t i, bool includeDelay, bool paused) {
  TweenSlot& s = tweens[i];
  const TweenRef r = tweenRef(i);
  const bool wrote = s.c.flags & kCaptured;
  s.c.pos = 0;
  s.c.loop = 0;
  s.c.flags &= static_cast<std::uint16_t>(~(kComplete | kPaused));
  if (paused) s.c.flags |= kPaused;
  // Without captured values there is no start to write back. Apply is used instead of Write, so
  // OnUpdate does not fire.
  if (wrote && !Apply(i)) return KillTween(i, false);
  if (!isAlive(r)) return;
  if (includeDelay) {
    s.c.waited = 0;
    // The delay then runs again and OnStart fires again; without includeDelay the tween replays at
    // once and silently skips both.
    s.c.flags &= static_cast<std::uint16_t>(~kStarted);
  }
}

} // namespace eng
