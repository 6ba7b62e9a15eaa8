#pragma once
// Tweens: values that move over time, advanced by the engine's frame loop.
//
//   Tweens::To(this, [this] { return preValue; }, [this](float v) { preValue = v; }, 10.0f, 0.4f)
//       .SetEase(Ease::OutCubic).SetDelay(0.2f).SetId(*this).OnComplete([] { ... });
//
// A tween reads its start value through its getter when it starts (after its
// delay) and writes every step through its setter. It animates a float,
// glm::vec2, glm::vec3, Color or glm::quat (quaternions by spherical
// interpolation). Its target is an object (or none): the tween dies with it.
//
// Defaults: ease OutQuad (sequences Linear), no delay, one loop, scaled time,
// auto-kill on completion, no id. Durations, delays and intervals are seconds,
// >= 0 (a negative value counts as 0 and logs a warning).
//
// Guarantees (engine/tween/Tween.h adds those of the handles, TweenManager.h
// the room reserved for tweens):
// - Tweens advance once per frame in the tween phase (engine/core/Engine.h
//   gives the frame's order), scaled ones by Time::deltaTime(), unscaled ones
//   by Time::unscaledDeltaTime(). A tween made during a frame first advances
//   in the next frame, like a routine's wait, so a one-second tween and a
//   WaitSeconds(1) started together end in the same frame.
// - A step that overshoots the end of a loop or of a sequence item hands the
//   unused time to the next loop or item, so loops stay on time at any frame
//   rate. A step within 10 µs of an end counts as reaching it.
// - A tween whose target has been destroyed is killed before its setter is
//   called again: no setter ever runs after its target died, so getters and
//   setters may capture the target freely. OnKill runs, OnComplete does not,
//   and waiting routines resume. Inside a sequence such a tween only stops
//   writing; the sequence goes on.
// - Callbacks may create, kill or complete any tween, their own included.
//   A callback, getter or setter that throws logs an error; a throwing step
//   kills only its own tween, and the others go on.
// - Callbacks run in this order: OnStart (first step after the delay),
//   OnUpdate (every step, after the value is written), OnStepComplete (each
//   loop's end), OnComplete, OnKill; routines awaiting the tween resume last.
//
// Other modules add shortcuts for their own types on top of To() in this
// namespace (engine/tween/TransformTweens.h is the model).
#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

namespace eng::Tweens {

inline TweenManager& Manager() { return TweenManager::Current(); }

// ---- value tweens -----------------------------------------------------------------

// Tweens the property read by `getter` and written by `setter` to `end` over
// `duration` seconds. `target` (may be null) is the object the property
// belongs to: the tween dies with it, and KillTarget finds it.
template <class G, class S>
Tween To(Ref<Object> target, G getter, S setter, const detail::ValueOf<G>& end, float duration) {
  return Tween(
      Manager().Create(detail::MakeRecipe(std::move(target), std::move(getter), std::move(setter), end, duration)));
}
template <class G, class S> Tween To(G getter, S setter, const detail::ValueOf<G>& end, float duration) {
  return To(Ref<Object>(), std::move(getter), std::move(setter), end, duration);
}

// Moves the property by `delta` over `duration`, written as increments on top
// of whatever else changes it, so several By tweens (and other code) add up.
template <class G, class S>
Tween By(Ref<Object> target, G getter, S setter, const detail::ValueOf<G>& delta, float duration) {
  auto recipe = detail::MakeRecipe(std::move(target), std::move(getter), std::move(setter), delta, duration);
  recipe.mode = detail::TweenMode::By;
  return Tween(Manager().Create(std::move(recipe)));
}

// A tween of a plain value from `from` to `to`; `onValue` receives each step.
template <class T, class F> Tween Value(Ref<Object> target, const T& from, const T& to, float duration, F onValue) {
  return To(
      std::move(target), [from] { return from; }, std::move(onValue), to, duration);
}

// Calls `fn` once after `seconds` (a sequence with an interval and a callback).
Sequence DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);

// Shakes back and forth around the start value and comes back to it.
// punch: the largest offset (Euler degrees for a quaternion property);
// vibrato: swings per second, >= 1 (at least two half-swings in all);
// elasticity: 0..1, how far it swings back past the start (0 = never, 1 = as
// far as forward). Linear ease.
template <class G, class S> Tween Punch(Ref<Object> target, G getter, S setter, const glm::vec3& punch, float duration,
                                        int vibrato = 10, float elasticity = 1) {
  using T = detail::ValueOf<G>;
  static_assert(std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::quat>, "punch a glm::vec3 or glm::quat");
  float zero[4] = {0, 0, 0, 1};
  auto recipe = detail::MakeRecipe(std::move(target), std::move(getter), std::move(setter),
                                   detail::TweenValue<T>::Read(zero), duration);
  recipe.mode = detail::TweenMode::Punch;
  recipe.end[0] = punch.x, recipe.end[1] = punch.y, recipe.end[2] = punch.z, recipe.end[3] = 0;
  recipe.vibrato = vibrato;
  recipe.elasticity = elasticity;
  return Tween(Manager().Create(std::move(recipe)));
}

// Shakes randomly around the start value (eng::Random) and comes back to it.
// strength: the largest offset per axis (Euler degrees for a quaternion
// property); vibrato: shakes per second, >= 1; randomness: 0..180 degrees of
// change in direction between shakes; fadeOut: the shakes shrink to 0 by the end.
template <class G, class S> Tween Shake(Ref<Object> target, G getter, S setter, float duration,
                                        const glm::vec3& strength, int vibrato = 10, float randomness = 90,
                                        bool fadeOut = true) {
  using T = detail::ValueOf<G>;
  static_assert(std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::quat>, "shake a glm::vec3 or glm::quat");
  float zero[4] = {0, 0, 0, 1};
  auto recipe = detail::MakeRecipe(std::move(target), std::move(getter), std::move(setter),
                                   detail::TweenValue<T>::Read(zero), duration);
  recipe.mode = detail::TweenMode::Shake;
  recipe.end[0] = strength.x, recipe.end[1] = strength.y, recipe.end[2] = strength.z, recipe.end[3] = 0;
  recipe.vibrato = vibrato;
  recipe.randomness = randomness;
  recipe.fadeOut = fadeOut;
  return Tween(Manager().Create(std::move(recipe)));
}

// ---- sequences ----------------------------------------------------------------------

Sequence NewSequence();

// ---- by id or target (top-level tweens and sequences); each returns how many ----

int Kill(const TweenId& id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
int KillAll(bool complete = false);
int Complete(const TweenId& id);
int Restart(const TweenId& id);
int Rewind(const TweenId& id);
int Pause(const TweenId& id);
int Play(const TweenId& id);
bool IsTweening(const TweenId& id); // any alive tween or sequence with this id
bool IsTweeningTarget(const Object* target);

// Room for simultaneous tweens and sequences (the app settings set 250 and 100).
void SetCapacity(int tweens, int sequences);

} // namespace eng::Tweens

#include "engine/tween/TransformTweens.h"
