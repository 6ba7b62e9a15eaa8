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
#include <coroutine>
#include <functional>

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
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
    if (ref_.gen) TweenManager::Current().SetLoops(ref_, loops, type);
    return self();
  }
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
    if (ref_.gen) TweenManager::Current().SetFrom(ref_, packed, applyNow);
    return self();
  }

  // ---- callbacks (one of each; a new one replaces the old) ----
  Self OnStart(std::function<void()> fn) const {
    return On(TweenManager::Callback::Start, std::move(fn));
  } // after the delay, first step
  Self OnUpdate(std::function<void()> fn) const {
    return On(TweenManager::Callback::Update, std::move(fn));
  } // after each step's value
  Self OnStepComplete(std::function<void()> fn) const {
    return On(TweenManager::Callback::StepComplete, std::move(fn));
  } // each loop's end
  Self OnComplete(std::function<void()> fn) const { return On(TweenManager::Callback::Complete, std::move(fn)); }
  Self OnKill(std::function<void()> fn) const { return On(TweenManager::Callback::Kill, std::move(fn)); }

  // ---- control ----
  void Kill(bool complete = false) const { Call(&TweenManager::Kill, complete); }
  void Complete() const { Call(&TweenManager::Complete); } // to the end at once; no effect when looping forever
  void Restart(bool includeDelay = true) const {
    Call(&TweenManager::Restart, includeDelay);
  }                                                    // back to the start value, playing
  void Rewind() const { Call(&TweenManager::Rewind); } // back to the start value, paused
  void Pause() const { Call(&TweenManager::SetPaused, true); }
  void Play() const { Call(&TweenManager::SetPaused, false); }
  void Goto(float seconds, bool play = false) const { Call(&TweenManager::Goto, seconds, play); }

  // ---- queries ----
  bool IsActive() const { return ref_.gen && TweenManager::Current().IsActive(ref_); }
  bool IsPlaying() const { return ref_.gen && TweenManager::Current().IsPlaying(ref_); }
  bool IsComplete() const { return ref_.gen && TweenManager::Current().IsComplete(ref_); }
  float Duration(bool includeLoops = true) const {
    return ref_.gen ? TweenManager::Current().Duration(ref_, includeLoops) : 0;
  }
  float Elapsed(bool includeLoops = true) const {
    return ref_.gen ? TweenManager::Current().Elapsed(ref_, includeLoops) : 0;
  }
  int CompletedLoops() const { return ref_.gen ? TweenManager::Current().CompletedLoops(ref_) : 0; }
  TweenId Id() const { return ref_.gen ? TweenManager::Current().Id(ref_) : TweenId(); }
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

private:
  Self self() const { return static_cast<const Self&>(*this); }
  template <class F, class... A> Self Do(F f, A&&... a) const {
    if (ref_.gen) (TweenManager::Current().*f)(ref_, std::forward<A>(a)...);
    return self();
  }
  template <class F, class... A> void Call(F f, A&&... a) const {
    if (ref_.gen) (TweenManager::Current().*f)(ref_, std::forward<A>(a)...);
  }
  Self On(TweenManager::Callback which, std::function<void()> fn) const {
    if (ref_.gen) TweenManager::Current().SetCallback(ref_, which, std::move(fn));
    return self();
  }
};

// A tween or a sequence.
class Tween : public TweenControls<Tween> {
public:
  Tween() = default;
  explicit Tween(TweenRef r) : TweenControls(r) {}
};

// A timeline of tweens, intervals and callbacks, itself playable like a tween
// (loops, ease of its whole timeline, id, unscaled time, callbacks). A tween
// added to a sequence belongs to it from then on: the sequence plays it, and
// Kill by id or target leaves it alone (kill the sequence instead). Its delay
// becomes part of its place in the timeline; a tween that loops forever plays
// once inside a sequence. Build the timeline in the frame the sequence is made.
class Sequence : public TweenControls<Sequence> {
public:
  Sequence() = default;
  explicit Sequence(TweenRef r) : TweenControls(r) {}
  operator Tween() const { return Tween(ref_); }

  Sequence Append(Tween t) const { return Build(&TweenManager::Append, t.ref()); }   // after the end
  Sequence Prepend(Tween t) const { return Build(&TweenManager::Prepend, t.ref()); } // at 0; the rest moves later
  Sequence Join(Tween t) const { return Build(&TweenManager::Join, t.ref()); }       // with the last added item
  Sequence Insert(float atSeconds, Tween t) const;                                   // at a time from the start
  Sequence AppendInterval(float seconds) const { return Build(&TweenManager::AppendInterval, seconds); }
  Sequence PrependInterval(float seconds) const { return Build(&TweenManager::PrependInterval, seconds); }
  Sequence AppendCallback(std::function<void()> fn) const {
    return Build(&TweenManager::AppendCallback, std::move(fn));
  }
  Sequence PrependCallback(std::function<void()> fn) const {
    return Build(&TweenManager::PrependCallback, std::move(fn));
  }
  Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;

private:
  template <class F, class... A> Sequence Build(F f, A&&... a) const {
    if (ref_.gen) (TweenManager::Current().*f)(ref_, std::forward<A>(a)...);
    return *this;
  }
};

inline Sequence Sequence::Insert(float atSeconds, Tween t) const {
  if (ref_.gen) TweenManager::Current().Insert(ref_, atSeconds, t.ref());
  return *this;
}
inline Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
  if (ref_.gen) TweenManager::Current().InsertCallback(ref_, atSeconds, std::move(fn));
  return *this;
}

} // namespace eng
