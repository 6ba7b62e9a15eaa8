#pragma once
// Handles to tweens and sequences.
//
// A `Tween` is a small copyable handle (slot index + generation) to a tween
// or a sequence; a `Sequence` is the same for a sequence, with the calls that
// build its timeline, and converts to a Tween. Once the tween is killed (or
// completes with auto-kill on, the default) every handle to it goes stale:
// setters and controls do nothing, IsActive() reads false, and awaiting it
// resumes at once. A handle never dangles, so game code may keep one in a
// field and call Kill() on it at any time.
//
// Options are chainable and meant to be set in the frame the tween is made:
//   Tweens::Scale(transform(), 1.3f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f);
// A routine waits for a tween with `co_await tween;` (or
// `co_await tween.WaitForCompletion();`); it resumes when the tween completes
// or is killed.
#include <functional>

#include "engine/core/StdCompat.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"

namespace eng {

template <class Self> class TweenControls {
public:
  // ---- options (chainable) ----
  Self SetEase(Ease ease) const { return Do(&TweenManager::SetEase, ease); }
  Self SetDelay(float seconds) const { return Do(&TweenManager::SetDelay, seconds); } // before the first loop, >= 0
  // loops: how many times it plays in all (1 = once, -1 = forever); type: see LoopType.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const { return Do(&TweenManager::SetLoops, loops, type); }
  Self SetId(TweenId id) const { return Do(&TweenManager::SetId, std::move(id)); }
  Self SetTarget(Ref<Object> target) const { return Do(&TweenManager::SetTarget, std::move(target)); }
  // true: advance by unscaled time (ignores Time::timeScale()); false (default): scaled time.
  Self SetUpdate(bool unscaled) const { return Do(&TweenManager::SetUnscaled, unscaled); }
  // true (default): killed when complete. false: stays alive for Restart or Rewind.
  Self SetAutoKill(bool autoKill) const { return Do(&TweenManager::SetAutoKill, autoKill); }
  // The duration given is a speed instead: units per second (degrees per second for rotations).
  Self SetSpeedBased(bool speedBased = true) const { return Do(&TweenManager::SetSpeedBased, speedBased); }
  // The end value is relative to the start value (end = start + given end).
  Self SetRelative(bool relative = true) const { return Do(&TweenManager::SetRelative, relative); }
  // Plays from the given end value to the current one; applies the given value at once.
  Self From(bool relative = false) const { return Do(&TweenManager::From, relative); }
  // Starts from `value` instead of the current value (applied at once when applyNow).
  template <class T> Self SetFrom(const T& value, bool applyNow = true) const {
    float packed[4] = {0, 0, 0, 0};
    detail::TweenValue<T>::Write(value, packed);
    return Do(&TweenManager::SetFrom, static_cast<const float*>(packed), applyNow);
  }

  // ---- callbacks (one of each; a new one replaces the old) ----
  // After the delay, on the first step.
  Self OnStart(std::function<void()> fn) const { return On(TweenManager::Callback::Start, std::move(fn)); }
  // After each step's value is written.
  Self OnUpdate(std::function<void()> fn) const { return On(TweenManager::Callback::Update, std::move(fn)); }
  // At each loop's end.
  Self OnStepComplete(std::function<void()> fn) const {
    return On(TweenManager::Callback::StepComplete, std::move(fn));
  }
  Self OnComplete(std::function<void()> fn) const { return On(TweenManager::Callback::Complete, std::move(fn)); }
  Self OnKill(std::function<void()> fn) const { return On(TweenManager::Callback::Kill, std::move(fn)); }

  // ---- control ----
  void Kill(bool complete = false) const { Do(&TweenManager::Kill, complete); }
  // To the end at once; no effect when looping forever.
  void Complete() const { Do(&TweenManager::Complete); }
  // Back to the start value, playing.
  void Restart(bool includeDelay = true) const { Do(&TweenManager::Restart, includeDelay); }
  // Back to the start value, paused.
  void Rewind() const { Do(&TweenManager::Rewind); }
  void Pause() const { Do(&TweenManager::SetPaused, true); }
  void Play() const { Do(&TweenManager::SetPaused, false); }
  void Goto(float seconds, bool play = false) const { Do(&TweenManager::Goto, seconds, play); }

  // ---- queries ----
  bool IsActive() const { return Ask(false, &TweenManager::IsActive); }
  bool IsPlaying() const { return Ask(false, &TweenManager::IsPlaying); }
  bool IsComplete() const { return Ask(false, &TweenManager::IsComplete); }
  float Duration(bool includeLoops = true) const { return Ask(0.0f, &TweenManager::Duration, includeLoops); }
  float Elapsed(bool includeLoops = true) const { return Ask(0.0f, &TweenManager::Elapsed, includeLoops); }
  int CompletedLoops() const { return Ask(0, &TweenManager::CompletedLoops); }
  TweenId Id() const { return Ask(TweenId(), &TweenManager::Id); }
  explicit operator bool() const { return IsActive(); }
  TweenRef ref() const { return ref_; }
  bool operator==(const TweenControls& o) const { return ref_ == o.ref_; }

  // ---- waiting from a routine ----
  WaitForSignal WaitForCompletion() const {
    const TweenRef r = ref_;
    return WaitForSignal([r](RoutineId id) { TweenManager::Current().AddWaiter(r, id); });
  }
  struct Awaiter {
    TweenRef ref;
    WaitForSignal signal;
    bool await_ready() const {
      return !ref.gen || !TweenManager::Current().IsActive(ref) || TweenManager::Current().IsComplete(ref);
    }
    void await_suspend(std::coroutine_handle<> h) { signal.await_suspend(h); }
    void await_resume() const {}
  };
  Awaiter operator co_await() const { return {ref_, WaitForCompletion()}; }

protected:
  TweenControls() = default;
  explicit TweenControls(TweenRef r) : ref_(r) {}
  TweenRef ref_;

  // One manager call on this tween; a handle made empty never looks for an engine.
  template <class F, class... A> Self Do(F f, A&&... a) const {
    if (ref_.gen) (TweenManager::Current().*f)(ref_, std::forward<A>(a)...);
    return static_cast<const Self&>(*this);
  }
  template <class R, class F, class... A> R Ask(R none, F f, A... a) const {
    return ref_.gen ? (TweenManager::Current().*f)(ref_, a...) : none;
  }

private:
  Self On(TweenManager::Callback which, std::function<void()> fn) const {
    return Do(&TweenManager::SetCallback, which, std::move(fn));
  }
};

// A tween or a sequence.
class Tween : public TweenControls<Tween> {
public:
  Tween() = default;
  explicit Tween(TweenRef r) : TweenControls(r) {}
};

// A timeline of tweens, intervals and callbacks, itself playable like a tween
// (loops, ease of its whole timeline, id, unscaled time, callbacks). Build the
// timeline in the frame the sequence is made.
//
// A tween added to a sequence belongs to it from then on: the sequence plays
// it, Kill by id or target leaves it alone, and its own handle's controls are
// ignored with a warning (control the sequence instead). Its delay becomes
// part of its place in the timeline; a tween that loops forever plays once
// inside a sequence.
//
// Each item reads its start value when the playhead first reaches it; on a
// Restart loop the items go back to their start values. Callbacks fire
// whenever the playhead passes them, in either direction (a yoyo loop plays
// back). An empty sequence completes on its first step.
class Sequence : public TweenControls<Sequence> {
public:
  Sequence() = default;
  explicit Sequence(TweenRef r) : TweenControls(r) {}
  operator Tween() const { return Tween(ref_); }

  Sequence Append(Tween t) const { return Do(&TweenManager::Append, t.ref()); }   // after the end
  Sequence Prepend(Tween t) const { return Do(&TweenManager::Prepend, t.ref()); } // at 0; the rest moves later
  Sequence Join(Tween t) const { return Do(&TweenManager::Join, t.ref()); }       // with the last added item
  // At a time from the start.
  Sequence Insert(float atSeconds, Tween t) const { return Do(&TweenManager::Insert, atSeconds, t.ref()); }
  Sequence AppendInterval(float seconds) const { return Do(&TweenManager::AppendInterval, seconds); }
  Sequence PrependInterval(float seconds) const { return Do(&TweenManager::PrependInterval, seconds); }
  Sequence AppendCallback(std::function<void()> fn) const { return Do(&TweenManager::AppendCallback, std::move(fn)); }
  Sequence PrependCallback(std::function<void()> fn) const { return Do(&TweenManager::PrependCallback, std::move(fn)); }
  Sequence InsertCallback(float atSeconds, std::function<void()> fn) const {
    return Do(&TweenManager::InsertCallback, atSeconds, std::move(fn));
  }
};

} // namespace eng
