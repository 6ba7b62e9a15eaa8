#pragma once
// The tween manager: the engine module that owns and advances every tween and
// sequence. Game code reaches it through the Tweens:: functions and the Tween
// and Sequence handles (engine/tween/Tweens.h, which states how tweens step,
// die with their targets and call back; Tween.h for the handles); this class
// is their back end.
//
// Room for 250 tweens and 100 sequences is reserved at start (SetCapacity
// changes it, as the app settings do). Past that the room doubles and
// "Tween capacity raised to N tweens" (or "N sequences") is logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace eng {

class Engine;

class TweenManager {
public:
  static constexpr int kDefaultTweenCapacity = 250;
  static constexpr int kDefaultSequenceCapacity = 100;

  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current engine's manager (made on first use).
  static TweenManager& Current();

  // Room reserved for simultaneous tweens and sequences; never shrinks below what is in use.
  void SetCapacity(int tweens, int sequences);
  int tweenCapacity() const;
  int sequenceCapacity() const;
  int activeTweens() const;    // alive tweens, nested ones included
  int activeSequences() const; // alive sequences, nested ones included

  // One step of every playing tween; the frame hook calls it with Time's deltas.
  void Update(float scaledDelta, float unscaledDelta);

  // ---- making tweens ----
  TweenRef Create(detail::TweenRecipe&& recipe);
  TweenRef CreateSequence();

  // ---- options and control of one tween or sequence (stale refs do nothing) ----
  void SetEase(TweenRef r, Ease ease);
  void SetDelay(TweenRef r, float seconds);
  void SetLoops(TweenRef r, int loops, LoopType type);
  void SetId(TweenRef r, TweenId id);
  void SetTarget(TweenRef r, Ref<Object> target);
  void SetUnscaled(TweenRef r, bool unscaled);
  void SetAutoKill(TweenRef r, bool autoKill);
  void SetSpeedBased(TweenRef r, bool speedBased);
  void SetRelative(TweenRef r, bool relative);
  void From(TweenRef r, bool relative);
  void SetFrom(TweenRef r, const float* value, bool applyNow);
  enum class Callback : std::uint8_t { Start, Update, StepComplete, Complete, Kill };
  void SetCallback(TweenRef r, Callback which, std::function<void()> fn);

  void Kill(TweenRef r, bool complete);
  void Complete(TweenRef r);
  void Restart(TweenRef r, bool includeDelay);
  void Rewind(TweenRef r);
  void SetPaused(TweenRef r, bool paused);
  void Goto(TweenRef r, float seconds, bool play); // seconds from the start, delay excluded

  bool IsActive(TweenRef r) const;
  bool IsPlaying(TweenRef r) const;
  bool IsComplete(TweenRef r) const;
  bool IsInSequence(TweenRef r) const;
  float Duration(TweenRef r, bool includeLoops) const; // seconds, delay excluded; -1 forever
  float Elapsed(TweenRef r, bool includeLoops) const;  // seconds played, delay excluded
  int CompletedLoops(TweenRef r) const;
  TweenId Id(TweenRef r) const;

  // Resumes the routine when the tween completes or is killed.
  void AddWaiter(TweenRef r, RoutineId routine);

  // ---- sequences ----
  void Append(TweenRef seq, TweenRef child);
  void Prepend(TweenRef seq, TweenRef child);
  void Join(TweenRef seq, TweenRef child);
  void Insert(TweenRef seq, float at, TweenRef child);
  void AppendInterval(TweenRef seq, float seconds);
  void PrependInterval(TweenRef seq, float seconds);
  void InsertCallback(TweenRef seq, float at, std::function<void()> fn);
  void AppendCallback(TweenRef seq, std::function<void()> fn);
  void PrependCallback(TweenRef seq, std::function<void()> fn);

  // ---- by id or target: top-level tweens and sequences only ----
  // Which ones a call reaches: all of them, those on a target, or those with an id (an empty id matches none).
  struct Match {
    TweenId id = {};
    const Object* target = nullptr;
    bool all = false;
  };
  // Calls `op` on every match (all found first, so `op` may make or kill tweens); returns how many.
  int ForEach(const Match& match, const std::function<void(TweenRef)>& op);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  int hook_ = 0;
};

} // namespace eng
