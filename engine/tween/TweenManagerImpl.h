#pragma once
// Inside the tween manager; included only by the tween manager's own sources.
// The slots that hold tweens and sequences, and the manager's state and steps:
// storage, allocation and callbacks in TweenSlots.cpp, values and a tween's
// own loops in TweenValues.cpp, sequences in SequenceTimeline.cpp, the frame's
// update and the public calls in TweenManager.cpp.
#include <fmt/format.h>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

class Engine;

namespace tween_internal {

using detail::TweenMode;
using detail::ValueKind;

inline constexpr float kEps = 1e-5f; // a step this close to an end reaches it
inline constexpr std::uint32_t kBlockBits = 8;
inline constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

// Slot storage in fixed blocks that never move, so a slot (and the setter it
// holds) stays put while callbacks create more tweens.
template <class T> class Blocks {
public:
  T& operator[](std::uint32_t i) { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }
  const T& operator[](std::uint32_t i) const { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }
  std::uint32_t size() const { return size_; }
  void Reserve(std::uint32_t n) {
    while (blocks_.size() * kBlockSize < n) blocks_.push_back(std::make_unique<T[]>(kBlockSize));
  }
  std::uint32_t Add() {
    Reserve(size_ + 1);
    return size_++;
  }

private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::uint32_t size_ = 0;
};

enum Flag : std::uint16_t {
  kAlive = 1 << 0,
  kPaused = 1 << 1,
  kStarted = 1 << 2,  // delay over, OnStart fired
  kCaptured = 1 << 3, // start and end values known
  kOwned = 1 << 4,    // played by a sequence
  kUnscaled = 1 << 5,
  kAutoKill = 1 << 6,
  kSpeedBased = 1 << 7,
  kRelative = 1 << 8,
  kComplete = 1 << 9,
  kHasUpdate = 1 << 10,
};
inline constexpr std::uint16_t kStepMask = kAlive | kPaused | kOwned | kComplete;

// Playback state shared by tweens and sequences.
struct Control {
  float pos = 0;          // seconds into the current loop
  float duration = 0;     // seconds per loop (the speed until captured, when speed-based)
  float delay = 0;        // seconds before the first loop
  float waited = 0;       // top level: delay waited; in a sequence: local time (-1 untouched)
  std::int32_t loops = 1; // -1 forever
  std::int32_t loop = 0;  // loops completed
  std::uint32_t gen = 1;
  std::uint32_t born = 0; // frame made in
  std::uint16_t flags = 0;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
};

inline void SetFlag(Control& c, std::uint16_t flag, bool on) {
  if (on) c.flags |= flag;
  else c.flags &= static_cast<std::uint16_t>(~flag);
}

using CallbackPtr = std::shared_ptr<const std::function<void()>>;

// What ties a tween or sequence to the rest of the game: the target it dies
// with, its id, its callbacks, the routines waiting for it, its sequence.
struct Links {
  Ref<Object> target;
  std::uint64_t targetKey = 0; // the target's instance id when it was set; 0 for none
  TweenId id;
  CallbackPtr on[5];
  std::vector<RoutineId> waiters;
  std::uint32_t parent = 0; // owning sequence index + 1
};

// The part of a tween that every frame's step reads, kept small.
struct TweenSlot {
  Control c;
  ValueKind kind = ValueKind::Float;
  TweenMode mode = TweenMode::To;
  const LifeToken* life = nullptr; // the target's token, kept alive by TweenDetails::target
  float inv = 0;                   // 1 / c.duration, 0 for an empty loop
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  detail::Setter set;
};

// The rest of a tween, read when it starts and by the less common steps.
struct TweenDetails : Links {
  std::function<void(float*)> get;
  float arg[4] = {0, 0, 0, 0};     // end value, delta, punch or strength as given
  float applied[4] = {0, 0, 0, 0}; // By: the part already written
  int vibrato = 10;
  float elasticity = 1, randomness = 90;
  bool fadeOut = true;
  std::vector<glm::vec3> shake; // shake offsets, one per segment end
};

// One place on a sequence's timeline: a tween, a nested sequence or a callback.
struct Item {
  float start = 0;
  float span = 0;
  TweenRef child; // gen 0: a callback
  std::int32_t callback = -1;
};

struct SequenceSlot : Links {
  Control c;
  const LifeToken* life = nullptr;
  std::vector<Item> items;
  std::vector<CallbackPtr> callbacks;
  float lastStart = 0; // where Join places the next item
  float q = -1;        // playhead on the items' timeline; -1 before the start
  bool sorted = true;
};

// Slots by a key (an id's key, a target's instance id), so a call by id or
// target visits its own tweens only. A slot stays listed from the moment it
// takes the key until it is freed or takes another: a finder still checks
// that the slot is alive and matches.
class SlotIndex {
public:
  void Add(std::uint64_t key, TweenRef r);
  void Remove(std::uint64_t key, TweenRef r); // the entry of r's slot, whatever its generation
  void Find(std::uint64_t key, std::vector<TweenRef>& out) const;

private:
  std::unordered_map<std::uint64_t, std::vector<TweenRef>> slots_;
};

// ---- value helpers: every value is four floats, a quaternion as x, y, z, w ----

inline int Components(ValueKind k) {
  switch (k) {
    case ValueKind::Float:
      return 1;
    case ValueKind::Vec2:
      return 2;
    case ValueKind::Vec3:
      return 3;
    default:
      return 4;
  }
}
inline glm::quat Quat(const float* v) { return glm::quat(v[3], v[0], v[1], v[2]); }
inline void Store(const glm::quat& q, float* o) { o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w; }
inline glm::vec3 Vec3(const float* v) { return {v[0], v[1], v[2]}; }
inline void Add(ValueKind k, const float* a, const float* b, float* out) {
  if (k == ValueKind::Quat) return Store(Quat(a) * Quat(b), out);
  for (int i = 0; i < Components(k); ++i) out[i] = a[i] + b[i];
}
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Runs game code (a getter, setter or callback); false, with the error logged, when it throws.
template <class F> bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Tween {} failed: {}", what, e.what()));
  } catch (...) {
    Log::Error(fmt::format("Tween {} failed", what));
  }
  return false;
}

// `seconds`, or 0 with a warning when it is negative.
float NonNegative(float seconds, const char* what);

} // namespace tween_internal

// Only the tween manager's sources include this header.
using namespace tween_internal;

struct TweenManager::Impl {
  Engine& engine;
  Blocks<TweenSlot> tweens;
  Blocks<TweenDetails> tweenDetails;
  Blocks<SequenceSlot> sequences;
  std::vector<std::uint32_t> freeTweens, freeSequences;
  std::vector<std::uint32_t> pendingTweens, pendingSequences; // killed, freed when nothing runs
  int tweenCapacity = kDefaultTweenCapacity, sequenceCapacity = kDefaultSequenceCapacity;
  int liveTweens = 0, liveSequences = 0;
  int busy = 0; // > 0 while a step or user code runs: slots are freed afterwards
  std::uint32_t frame = 0;
  SlotIndex byId, byTarget;

  explicit Impl(Engine& e);

  // Holds freeing killed slots back until the outermost step or call ends.
  struct Busy {
    Impl& m;
    explicit Busy(Impl& impl) : m(impl) { ++m.busy; }
    ~Busy() {
      if (--m.busy == 0) m.Flush();
    }
  };

  // ---- storage and handles (TweenSlots.cpp) ----
  // The live slot a reference names; null when it is stale or of the other kind.
  TweenSlot* tweenSlot(TweenRef r) {
    if (r.sequence || r.gen == 0 || r.index >= tweens.size()) return nullptr;
    TweenSlot& s = tweens[r.index];
    return s.c.gen == r.gen && (s.c.flags & kAlive) ? &s : nullptr;
  }
  SequenceSlot* sequenceSlot(TweenRef r) {
    if (!r.sequence || r.gen == 0 || r.index >= sequences.size()) return nullptr;
    SequenceSlot& s = sequences[r.index];
    return s.c.gen == r.gen && (s.c.flags & kAlive) ? &s : nullptr;
  }
  // The playback state or the links of a live tween or sequence; null when stale.
  Control* controlOf(TweenRef r) {
    if (TweenSlot* t = tweenSlot(r)) return &t->c;
    if (SequenceSlot* s = sequenceSlot(r)) return &s->c;
    return nullptr;
  }
  Links* linksOf(TweenRef r) {
    if (tweenSlot(r)) return &tweenDetails[r.index];
    return sequenceSlot(r);
  }
  bool isAlive(TweenRef r) { return controlOf(r) != nullptr; }
  TweenRef tweenRef(std::uint32_t i) const { return {i, tweens[i].c.gen, false}; }
  TweenRef sequenceRef(std::uint32_t i) const { return {i, sequences[i].c.gen, true}; }

  void Reserve();
  void GrowCapacity(int& capacity, int live, const char* what);
  std::uint32_t AllocTween();
  std::uint32_t AllocSequence();
  // Kills slot `i` at once (its handles go stale); Flush frees it once nothing runs.
  void Release(Control& c, int& live, std::vector<std::uint32_t>& pending, std::uint32_t i);
  void Flush();
  void Unindex(const Links& x, TweenRef r); // drops a slot being freed from the indexes
  TweenRef Create(detail::TweenRecipe&& recipe);
  TweenRef CreateSequence();
  void SetId(TweenRef r, TweenId id);
  void SetTarget(TweenRef r, Ref<Object> target);
  std::uint32_t Frame() const;
  // Calls `op` on every top-level tween and sequence `match` accepts; returns how many.
  int ForEachTopLevel(const Match& match, const std::function<void(TweenRef)>& op);

  void Fire(const CallbackPtr& cb, const char* what);
  void Fire(Links& x, Callback which);
  void WakeWaiters(Links& x);

  // The same step for a tween or a sequence; a stale reference does nothing.
  void Kill(TweenRef r, bool complete);
  void Complete(TweenRef r);
  void Rewind(TweenRef r, bool includeDelay, bool paused);
  bool Start(TweenRef r);

  // ---- values, punch and shake, a tween's own loops (TweenValues.cpp) ----
  bool TargetGone(const TweenSlot& s) const { return s.life && !s.life->alive; }
  bool Capture(std::uint32_t i);
  void ResolveSpeed(TweenSlot& s);
  void BuildShake(const TweenSlot& s, TweenDetails& x);
  glm::vec3 PunchOffset(const TweenDetails& x, float duration, float t) const;
  glm::vec3 ShakeOffset(const TweenDetails& x, float t) const;
  bool Apply(std::uint32_t i);
  void Value(std::uint32_t i, float e, float* v);
  bool StartTween(std::uint32_t i);
  bool Write(std::uint32_t i);
  void StepTween(std::uint32_t i, float dt);
  void AdvanceTween(std::uint32_t i, float dt);
  void FinishTween(std::uint32_t i);
  void KillTween(std::uint32_t i, bool complete);
  void CompleteTween(std::uint32_t i);
  void RewindTween(std::uint32_t i, bool includeDelay, bool paused);

  // ---- the sequence timeline (SequenceTimeline.cpp) ----
  float Map(const SequenceSlot& q, float pos, int loop) const;
  void Sort(SequenceSlot& q);
  void Render(std::uint32_t si, float from, float to, bool callbacks);
  void Seek(TweenRef child, float local, bool forward, bool callbacks);
  void SeekTween(std::uint32_t i, float local, bool forward);
  void SeekSequence(std::uint32_t si, float local, bool forward, bool callbacks);
  void RewindChildren(std::uint32_t si);
  bool StartSequence(std::uint32_t si);
  void StepSequence(std::uint32_t si, float dt);
  void AdvanceSequence(std::uint32_t si, float dt, bool callbacks);
  void FinishSequence(std::uint32_t si);
  void CompleteSequence(std::uint32_t si);
  void KillSequence(std::uint32_t si, bool complete);
  void RewindSequence(std::uint32_t si, bool includeDelay, bool paused);
  bool Owns(std::uint32_t si, TweenRef child);
  float Adopt(std::uint32_t si, TweenRef child);
  void AddItem(std::uint32_t si, Item it);
  void Shift(SequenceSlot& q, float by);
  void Insert(TweenRef seq, float at, TweenRef child, bool prepend);
  void AddCallback(TweenRef seq, float at, std::function<void()> fn, bool prepend);

  // ---- the frame's update and the public calls (TweenManager.cpp) ----
  Control* controllable(TweenRef r, const char* what);
  void Update(float scaled, float unscaled);
  void StepOne(TweenSlot& s, std::uint32_t i, float scaled, float unscaled);
};

} // namespace eng
