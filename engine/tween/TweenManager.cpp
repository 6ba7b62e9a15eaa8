#include "engine/tween/TweenManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/ext/quaternion_exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/EaseCurves.h"

namespace eng {
namespace {

using detail::TweenMode;
using detail::ValueKind;

constexpr float kEps = 1e-5f; // a step this close to an end reaches it
constexpr std::uint32_t kBlockBits = 8;
constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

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
  std::size_t blockCount() const { return blocks_.size(); }
  T* block(std::size_t b) { return blocks_[b].get(); }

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
constexpr std::uint16_t kStepMask = kAlive | kPaused | kOwned | kComplete;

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

using CallbackPtr = std::shared_ptr<const std::function<void()>>;

struct Common {
  Ref<Object> target;
  TweenId id;
  CallbackPtr on[5];
  std::vector<RoutineId> waiters;
  std::uint32_t parent = 0; // owning sequence index + 1
};

struct TweenSlot {
  Control c;
  ValueKind kind = ValueKind::Float;
  TweenMode mode = TweenMode::To;
  const LifeToken* life = nullptr; // the target's token, kept alive by TweenCold::target
  float inv = 0;                   // 1 / c.duration, 0 for an empty loop
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  detail::Setter set;
};

struct TweenCold : Common {
  std::function<void(float*)> get;
  float arg[4] = {0, 0, 0, 0};     // end value, delta, punch or strength as given
  float applied[4] = {0, 0, 0, 0}; // By: the part already written
  int vibrato = 10;
  float elasticity = 1, randomness = 90;
  bool fadeOut = true;
  std::vector<glm::vec3> shake; // shake offsets, one per segment end
};

struct Item {
  float start = 0;
  float span = 0;
  TweenRef child; // gen 0: a callback
  std::int32_t callback = -1;
};

struct SequenceSlot : Common {
  Control c;
  const LifeToken* life = nullptr;
  std::vector<Item> items;
  std::vector<CallbackPtr> callbacks;
  float lastStart = 0; // where Join places the next item
  float q = -1;        // playhead on the items' timeline; -1 before the start
  bool sorted = true;
};

int Components(ValueKind k) {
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

glm::quat Quat(const float* v) { return glm::quat(v[3], v[0], v[1], v[2]); }
void Store(const glm::quat& q, float* o) { o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w; }
glm::vec3 Vec3(const float* v) { return {v[0], v[1], v[2]}; }

float Distance(ValueKind k, const float* a, const float* b) {
  if (k == ValueKind::Quat) {
    const float d = std::min(1.0f, std::fabs(glm::dot(Quat(a), Quat(b))));
    return glm::degrees(2.0f * std::acos(d));
  }
  float sum = 0;
  for (int i = 0; i < Components(k); ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
  return std::sqrt(sum);
}

void Add(ValueKind k, const float* a, const float* b, float* out) {
  if (k == ValueKind::Quat) return Store(Quat(a) * Quat(b), out);
  for (int i = 0; i < Components(k); ++i) out[i] = a[i] + b[i];
}

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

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

float NonNegative(float seconds, const char* what) {
  if (seconds >= 0) return seconds;
  Log::Warning(fmt::format("Tween {} {} is negative; using 0", what, seconds));
  return 0;
}

TweenManager* cachedManager = nullptr;
Engine* cachedEngine = nullptr;

} // namespace

// =====================================================================================

struct TweenManager::Impl {
  Engine& engine;
  Blocks<TweenSlot> tweens;
  Blocks<TweenCold> tcold;
  Blocks<SequenceSlot> seqs;
  std::vector<std::uint32_t> freeTweens, freeSeqs;
  std::vector<std::uint32_t> pendingTweens, pendingSeqs; // killed, freed when nothing runs
  int tweenCapacity = kDefaultTweenCapacity, seqCapacity = kDefaultSequenceCapacity;
  int liveTweens = 0, liveSeqs = 0;
  int busy = 0; // > 0 while a step or user code runs: slots are freed afterwards
  std::uint32_t frame = 0;

  explicit Impl(Engine& e) : engine(e) { Reserve(); }

  void Reserve() {
    tweens.Reserve(static_cast<std::uint32_t>(tweenCapacity));
    tcold.Reserve(static_cast<std::uint32_t>(tweenCapacity));
    seqs.Reserve(static_cast<std::uint32_t>(seqCapacity));
  }

  struct Busy {
    Impl& m;
    explicit Busy(Impl& impl) : m(impl) { ++m.busy; }
    ~Busy() {
      if (--m.busy == 0) m.Flush();
    }
  };

  // ---- lookup ----------------------------------------------------------------------

  TweenSlot* T(TweenRef r) {
    if (r.sequence || r.gen == 0 || r.index >= tweens.size()) return nullptr;
    TweenSlot& s = tweens[r.index];
    return s.c.gen == r.gen && (s.c.flags & kAlive) ? &s : nullptr;
  }
  SequenceSlot* S(TweenRef r) {
    if (!r.sequence || r.gen == 0 || r.index >= seqs.size()) return nullptr;
    SequenceSlot& s = seqs[r.index];
    return s.c.gen == r.gen && (s.c.flags & kAlive) ? &s : nullptr;
  }
  Control* C(TweenRef r) {
    if (TweenSlot* t = T(r)) return &t->c;
    if (SequenceSlot* s = S(r)) return &s->c;
    return nullptr;
  }
  Common* X(TweenRef r) {
    if (T(r)) return &tcold[r.index];
    return S(r);
  }
  bool Same(TweenRef r) { return C(r) != nullptr; }
  TweenRef RefOfTween(std::uint32_t i) { return {i, tweens[i].c.gen, false}; }
  TweenRef RefOfSeq(std::uint32_t i) { return {i, seqs[i].c.gen, true}; }

  // ---- allocation ------------------------------------------------------------------

  void GrowCapacity(int& capacity, int live, const char* what) {
    if (live < capacity) return;
    capacity = std::max(capacity * 2, live + 1);
    Log::Info(fmt::format("Tween capacity raised to {} {}", capacity, what));
    Reserve();
  }

  std::uint32_t AllocTween() {
    GrowCapacity(tweenCapacity, liveTweens, "tweens");
    ++liveTweens;
    if (!freeTweens.empty()) {
      const std::uint32_t i = freeTweens.back();
      freeTweens.pop_back();
      return i;
    }
    tcold.Add();
    return tweens.Add();
  }

  std::uint32_t AllocSeq() {
    GrowCapacity(seqCapacity, liveSeqs, "sequences");
    ++liveSeqs;
    if (!freeSeqs.empty()) {
      const std::uint32_t i = freeSeqs.back();
      freeSeqs.pop_back();
      return i;
    }
    return seqs.Add();
  }

  void Flush() {
    for (std::uint32_t i : pendingTweens) {
      TweenSlot& s = tweens[i];
      const std::uint32_t gen = s.c.gen;
      s = TweenSlot{};
      s.c.gen = gen;
      tcold[i] = TweenCold{};
      freeTweens.push_back(i);
    }
    pendingTweens.clear();
    for (std::uint32_t i : pendingSeqs) {
      SequenceSlot& s = seqs[i];
      const std::uint32_t gen = s.c.gen;
      s = SequenceSlot{};
      s.c.gen = gen;
      freeSeqs.push_back(i);
    }
    pendingSeqs.clear();
  }

  static void InitControl(Control& c, std::uint32_t born) {
    const std::uint32_t gen = c.gen;
    c = Control{};
    c.gen = gen;
    c.born = born;
    c.flags = kAlive | kAutoKill;
  }

  TweenRef Create(detail::TweenRecipe&& recipe) {
    Busy busy(*this);
    const std::uint32_t i = AllocTween();
    TweenSlot& s = tweens[i];
    TweenCold& x = tcold[i];
    InitControl(s.c, Frame());
    s.kind = recipe.kind;
    s.mode = recipe.mode;
    if (s.mode == TweenMode::Punch || s.mode == TweenMode::Shake) s.c.ease = Ease::Linear;
    s.set = std::move(recipe.set);
    x.get = std::move(recipe.get);
    x.target = std::move(recipe.target);
    s.life = x.target.Life().get();
    std::copy(recipe.end, recipe.end + 4, x.arg);
    std::copy(recipe.end, recipe.end + 4, s.to);
    s.c.duration = NonNegative(recipe.duration, "duration");
    s.inv = s.c.duration > 0 ? 1.0f / s.c.duration : 0.0f;
    x.vibrato = std::max(1, recipe.vibrato);
    x.elasticity = Clamp01(recipe.elasticity);
    x.randomness = std::clamp(recipe.randomness, 0.0f, 180.0f);
    x.fadeOut = recipe.fadeOut;
    return RefOfTween(i);
  }

  TweenRef CreateSequence() {
    Busy busy(*this);
    const std::uint32_t i = AllocSeq();
    SequenceSlot& s = seqs[i];
    InitControl(s.c, Frame());
    s.c.ease = kDefaultSequenceEase;
    return RefOfSeq(i);
  }

  std::uint32_t Frame() const { return static_cast<std::uint32_t>(Time::frameCount()); }

  // ---- callbacks -------------------------------------------------------------------

  void Fire(const CallbackPtr& cb, const char* what) {
    if (!cb) return;
    CallbackPtr keep = cb; // the callback may replace itself
    Busy busy(*this);
    Guarded(what, [&] { (*keep)(); });
  }
  void Fire(Common& x, Callback which) {
    static constexpr const char* names[] = {"OnStart", "OnUpdate", "OnStepComplete", "OnComplete", "OnKill"};
    Fire(x.on[static_cast<int>(which)], names[static_cast<int>(which)]);
  }

  void WakeWaiters(Common& x) {
    if (x.waiters.empty()) return;
    std::vector<RoutineId> waiters = std::move(x.waiters);
    x.waiters.clear();
    Busy busy(*this);
    for (RoutineId id : waiters) engine.scheduler().Wake(id);
  }

  // ---- tween values ------------------------------------------------------------------

  bool TargetGone(const TweenSlot& s) const { return s.life && !s.life->alive; }

  // Reads the start value and resolves the end; false when the tween died meanwhile.
  bool Capture(std::uint32_t i) {
    TweenSlot& s = tweens[i];
    TweenCold& x = tcold[i];
    if (s.c.flags & kCaptured) return true;
    if (TargetGone(s)) { // its getter may read the dead target
      if (!(s.c.flags & kOwned)) KillTween(i, false);
      return false;
    }
    const TweenRef r = RefOfTween(i);
    float cur[4] = {0, 0, 0, 1};
    if (s.mode != TweenMode::By && x.get && !Guarded("getter", [&] { x.get(cur); })) {
      KillTween(i, false);
      return false;
    }
    if (!Same(r)) return false;
    switch (s.mode) {
      case TweenMode::To:
        std::copy(cur, cur + 4, s.from);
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
    ResolveSpeed(s);
    s.c.flags |= kCaptured;
    return true;
  }

  void ResolveSpeed(TweenSlot& s) {
    if (!(s.c.flags & kSpeedBased)) return;
    const float speed = s.c.duration;
    s.c.duration = speed > 0 ? Distance(s.kind, s.from, s.to) / speed : 0;
    s.inv = s.c.duration > 0 ? 1.0f / s.c.duration : 0.0f;
    if (speed <= 0) Log::Warning(fmt::format("Tween speed {} is not positive; the tween ends at once", speed));
    s.c.flags &= ~kSpeedBased;
  }

  void BuildShake(const TweenSlot& s, TweenCold& x) {
    const glm::vec3 strength = Vec3(x.arg);
    const glm::vec3 mask(strength.x != 0, strength.y != 0, strength.z != 0);
    const int n = std::max(2, static_cast<int>(std::lround(x.vibrato * s.c.duration)));
    x.shake.assign(static_cast<std::size_t>(n), glm::vec3(0));
    glm::vec3 dir(0);
    for (int k = 0; k < n; ++k) {
      const glm::vec3 jitter(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
      glm::vec3 d = (k == 0 ? jitter : -dir + jitter * (x.randomness / 90.0f)) * mask;
      const float len = glm::length(d);
      d = len > 1e-4f ? d / len : (k % 2 ? -mask : mask) / std::max(1.0f, glm::length(mask));
      dir = d;
      // Randomness also varies the size of each shake a little.
      const float size = Random::Range(1.0f - x.randomness / 360.0f, 1.0f);
      const float fade = x.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
      x.shake[static_cast<std::size_t>(k)] = d * strength * (size * fade);
    }
  }

  glm::vec3 PunchOffset(const TweenCold& x, float duration, float t) const {
    const float halfSwings = std::max(2.0f, std::round(static_cast<float>(x.vibrato) * duration));
    float wave = std::sin(glm::pi<float>() * halfSwings * t);
    if (wave < 0) wave *= x.elasticity;
    return Vec3(x.arg) * (wave * (1.0f - t));
  }

  glm::vec3 ShakeOffset(const TweenCold& x, float t) const {
    // Segments: 0 -> shake[0] -> ... -> shake[n-1] -> 0.
    const std::size_t n = x.shake.size();
    if (n == 0) return glm::vec3(0);
    const float at = t * static_cast<float>(n + 1);
    const std::size_t k = std::min(static_cast<std::size_t>(at), n);
    const float f = at - static_cast<float>(k);
    const glm::vec3 a = k == 0 ? glm::vec3(0) : x.shake[k - 1];
    const glm::vec3 b = k >= n ? glm::vec3(0) : x.shake[k];
    return a + (b - a) * f;
  }

  // Writes the value at the current loop and position. False: the target is gone.
  bool Apply(std::uint32_t i) {
    TweenSlot& s = tweens[i];
    if (TargetGone(s)) return false;
    const float t = s.c.duration > 0 ? Clamp01(s.c.pos / s.c.duration) : 1.0f;
    const bool backwards = s.c.loopType == LoopType::Yoyo && (s.c.loop & 1);
    const float e = detail::EaseCurve(s.c.ease, backwards ? 1.0f - t : t);
    float v[4] = {0, 0, 0, 0};
    if (s.mode == TweenMode::To && s.kind == ValueKind::Float) {
      v[0] = s.from[0] + (s.to[0] - s.from[0]) * e;
      if (s.c.loopType == LoopType::Incremental) v[0] += static_cast<float>(s.c.loop) * (s.to[0] - s.from[0]);
    } else {
      Value(i, e, v);
    }
    s.set(v);
    return true;
  }

  void Value(std::uint32_t i, float e, float* v) {
    TweenSlot& s = tweens[i];
    TweenCold& x = tcold[i];
    const int n = Components(s.kind);
    const float loop = s.c.loopType == LoopType::Incremental ? static_cast<float>(s.c.loop) : 0.0f;
    switch (s.mode) {
      case TweenMode::To:
        if (s.kind == ValueKind::Quat) {
          glm::quat q = glm::slerp(Quat(s.from), Quat(s.to), e);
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

  // ---- top-level tween steps ---------------------------------------------------------

  // Delay over: capture the values and fire OnStart. False when it died meanwhile.
  bool StartTween(std::uint32_t i) {
    const TweenRef r = RefOfTween(i);
    if (!Capture(i)) return false;
    TweenSlot& s = tweens[i];
    s.c.flags |= kStarted;
    Fire(tcold[i], Callback::Start);
    return Same(r);
  }

  // Writes the value and fires OnUpdate; false when the tween is gone afterwards.
  bool Write(std::uint32_t i) {
    const TweenRef r = RefOfTween(i);
    if (!Apply(i)) {
      if (!(tweens[i].c.flags & kOwned)) KillTween(i, false);
      return false;
    }
    if (tweens[i].c.flags & kHasUpdate) Fire(tcold[i], Callback::Update);
    return Same(r);
  }

  void StepTween(std::uint32_t i, float dt) {
    TweenSlot& s = tweens[i];
    if (TargetGone(s)) return KillTween(i, false);
    if (!(s.c.flags & kStarted)) {
      s.c.waited += dt;
      if (s.c.waited < s.c.delay - kEps) return;
      dt = std::max(0.0f, s.c.waited - s.c.delay);
      s.c.waited = s.c.delay;
      s.c.pos = 0;
      if (!StartTween(i)) return;
    }
    AdvanceTween(i, dt);
  }

  void AdvanceTween(std::uint32_t i, float dt) {
    TweenSlot& s = tweens[i];
    const TweenRef r = RefOfTween(i);
    s.c.pos += dt;
    while (s.c.pos >= s.c.duration - kEps) {
      if (s.c.loops >= 0 && s.c.loop + 1 >= s.c.loops) return FinishTween(i);
      // The time past the end of this loop belongs to the next one.
      s.c.pos = std::max(0.0f, s.c.pos - s.c.duration);
      ++s.c.loop;
      Fire(tcold[i], Callback::StepComplete);
      if (!Same(r) || (s.c.flags & (kComplete | kPaused))) return;
      if (s.c.duration <= kEps && s.c.loops < 0) break; // zero-length endless loop: one per step
    }
    Write(i);
  }

  void FinishTween(std::uint32_t i) {
    TweenSlot& s = tweens[i];
    const TweenRef r = RefOfTween(i);
    s.c.pos = s.c.duration;
    if (s.c.loops > 0) s.c.loop = s.c.loops - 1;
    s.c.flags |= kComplete;
    if (!Write(i)) return;
    Fire(tcold[i], Callback::StepComplete);
    if (!Same(r)) return;
    Fire(tcold[i], Callback::Complete);
    if (!Same(r)) return;
    if ((s.c.flags & kAutoKill) && !(s.c.flags & kOwned)) return KillTween(i, false);
    WakeWaiters(tcold[i]);
  }

  void KillTween(std::uint32_t i, bool complete) {
    TweenSlot& s = tweens[i];
    if (!(s.c.flags & kAlive)) return;
    Busy busy(*this);
    if (complete && !(s.c.flags & kComplete) && s.c.loops >= 0 && !TargetGone(s)) {
      const TweenRef r = RefOfTween(i);
      CompleteTween(i);
      if (!Same(r)) return;
    }
    s.c.flags &= static_cast<std::uint16_t>(~kAlive);
    ++s.c.gen;
    --liveTweens;
    pendingTweens.push_back(i);
    TweenCold& x = tcold[i];
    Fire(x, Callback::Kill);
    WakeWaiters(x);
  }

  void CompleteTween(std::uint32_t i) {
    TweenSlot& s = tweens[i];
    if ((s.c.flags & kComplete) || s.c.loops < 0) return;
    if (!(s.c.flags & kStarted)) {
      s.c.waited = s.c.delay;
      if (!StartTween(i)) return;
    }
    FinishTween(i);
  }

  void RewindTween(std::uint32_t i, bool includeDelay, bool paused) {
    TweenSlot& s = tweens[i];
    const TweenRef r = RefOfTween(i);
    const bool wrote = s.c.flags & kCaptured;
    s.c.pos = 0;
    s.c.loop = 0;
    s.c.flags &= static_cast<std::uint16_t>(~(kComplete | kPaused));
    if (paused) s.c.flags |= kPaused;
    if (wrote && !Apply(i)) return KillTween(i, false);
    if (!Same(r)) return;
    if (includeDelay) {
      s.c.waited = 0;
      s.c.flags &= static_cast<std::uint16_t>(~kStarted);
    }
  }

  // ---- sequences -------------------------------------------------------------------

  float Map(const SequenceSlot& q, float pos, int loop) const {
    const float d = q.c.duration;
    const float t = d > 0 ? Clamp01(pos / d) : 1.0f;
    const bool backwards = q.c.loopType == LoopType::Yoyo && (loop & 1);
    return std::clamp(d * detail::EaseCurve(q.c.ease, backwards ? 1.0f - t : t), 0.0f, d);
  }

  void Sort(SequenceSlot& q) {
    if (q.sorted) return;
    std::stable_sort(q.items.begin(), q.items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    q.sorted = true;
  }

  // Moves the items' playhead from `from` to `to`, playing every item on the way.
  void Render(std::uint32_t si, float from, float to, bool callbacks) {
    const TweenRef r = RefOfSeq(si);
    Sort(seqs[si]);
    if (to >= from) {
      for (std::size_t k = 0; k < seqs[si].items.size(); ++k) {
        const Item it = seqs[si].items[k];
        if (it.callback >= 0) {
          if (callbacks && from < it.start && to >= it.start)
            Fire(seqs[si].callbacks[static_cast<std::size_t>(it.callback)], "sequence callback");
        } else if (to >= it.start && from < it.start + it.span) {
          Seek(it.child, std::min(to - it.start, it.span), true, callbacks);
        }
        if (!Same(r)) return;
      }
    } else {
      for (std::size_t k = seqs[si].items.size(); k-- > 0;) {
        if (k >= seqs[si].items.size()) continue;
        const Item it = seqs[si].items[k];
        if (it.callback >= 0) {
          if (callbacks && from > it.start && to <= it.start)
            Fire(seqs[si].callbacks[static_cast<std::size_t>(it.callback)], "sequence callback");
        } else if (from > it.start && to <= it.start + it.span) {
          Seek(it.child, std::max(to - it.start, 0.0f), false, callbacks);
        }
        if (!Same(r)) return;
      }
    }
  }

  void Seek(TweenRef child, float local, bool forward, bool callbacks) {
    if (child.sequence) {
      if (S(child)) SeekSequence(child.index, local, forward, callbacks);
    } else if (T(child)) {
      SeekTween(child.index, local, forward);
    }
  }

  // A tween inside a sequence, put at `local` seconds of its own span.
  void SeekTween(std::uint32_t i, float local, bool forward) {
    TweenSlot& s = tweens[i];
    const TweenRef r = RefOfTween(i);
    const float prev = s.c.waited;
    s.c.waited = local;
    if (!forward) s.c.flags &= static_cast<std::uint16_t>(~kComplete);
    const bool beforeStart = forward ? local < s.c.delay - kEps : local <= s.c.delay + kEps;
    if (beforeStart) {
      if ((s.c.flags & kCaptured) && prev > s.c.delay) {
        s.c.loop = 0;
        s.c.pos = 0;
        Write(i);
      }
      return;
    }
    if (!(s.c.flags & kStarted) && !StartTween(i)) return;
    const int loops = std::max(1, s.c.loops);
    const float inner = std::max(0.0f, local - s.c.delay);
    const float span = s.c.duration * static_cast<float>(loops);
    const int prevLoop = s.c.loop;
    if (s.c.duration <= kEps || inner >= span - kEps) {
      s.c.loop = loops - 1;
      s.c.pos = s.c.duration;
    } else {
      s.c.loop = std::min(static_cast<int>(inner / s.c.duration), loops - 1);
      s.c.pos = inner - static_cast<float>(s.c.loop) * s.c.duration;
    }
    const bool reachedEnd = s.c.loop == loops - 1 && s.c.pos >= s.c.duration - kEps;
    if (!forward || !reachedEnd) s.c.flags &= static_cast<std::uint16_t>(~kComplete);
    if (!Write(i)) return;
    if (!forward) return;
    for (int k = prevLoop; k < s.c.loop && Same(r); ++k) Fire(tcold[i], Callback::StepComplete);
    if (reachedEnd && !(s.c.flags & kComplete) && Same(r)) {
      s.c.flags |= kComplete;
      Fire(tcold[i], Callback::StepComplete);
      if (Same(r)) Fire(tcold[i], Callback::Complete);
      if (Same(r)) WakeWaiters(tcold[i]);
    }
  }

  // A sequence inside a sequence.
  void SeekSequence(std::uint32_t si, float local, bool forward, bool callbacks) {
    SequenceSlot& q = seqs[si];
    const TweenRef r = RefOfSeq(si);
    q.c.waited = local;
    const float inner = local - q.c.delay;
    if (forward) {
      if (inner < -kEps || (q.c.flags & kComplete)) return;
      if (!(q.c.flags & kStarted)) {
        if (!StartSequence(si)) return;
      }
      const float played = static_cast<float>(q.c.loop) * q.c.duration + q.c.pos;
      AdvanceSequence(si, std::max(0.0f, inner - played), callbacks);
      return;
    }
    if (!(q.c.flags & kStarted)) return;
    q.c.flags &= static_cast<std::uint16_t>(~kComplete);
    const int loops = std::max(1, q.c.loops);
    const float d = q.c.duration;
    const int loop = d > kEps ? std::min(static_cast<int>(std::max(0.0f, inner) / d), loops - 1) : 0;
    const float pos = std::clamp(inner - static_cast<float>(loop) * d, 0.0f, d);
    if (loop == q.c.loop) {
      q.c.pos = pos;
      const float target = Map(q, pos, loop);
      Render(si, q.q, target, callbacks);
      // Back at the very start: items at 0 play again on the way forward.
      if (Same(r)) seqs[si].q = loop == 0 && inner <= 0 ? -1 : target;
      return;
    }
    // Back across a loop boundary: rewind, then play forward quietly to the spot.
    RewindChildren(si);
    if (!Same(r)) return;
    q.c.loop = 0;
    q.c.pos = 0;
    q.q = -1;
    if (inner > 0) AdvanceSequence(si, inner, false);
  }

  void RewindChildren(std::uint32_t si) {
    SequenceSlot& q = seqs[si];
    if (q.q > 0) Render(si, q.q, 0, false);
    else if (q.q == 0) Render(si, kEps, 0, false);
  }

  bool StartSequence(std::uint32_t si) {
    const TweenRef r = RefOfSeq(si);
    SequenceSlot& q = seqs[si];
    q.c.flags |= kStarted | kCaptured;
    q.c.pos = 0;
    q.c.loop = 0;
    q.q = -1;
    Fire(q, Callback::Start);
    return Same(r);
  }

  void StepSequence(std::uint32_t si, float dt) {
    SequenceSlot& q = seqs[si];
    if (q.life && !q.life->alive) return KillSequence(si, false);
    if (!(q.c.flags & kStarted)) {
      q.c.waited += dt;
      if (q.c.waited < q.c.delay - kEps) return;
      dt = std::max(0.0f, q.c.waited - q.c.delay);
      q.c.waited = q.c.delay;
      if (!StartSequence(si)) return;
    }
    AdvanceSequence(si, dt, true);
  }

  void AdvanceSequence(std::uint32_t si, float dt, bool callbacks) {
    SequenceSlot& q = seqs[si];
    const TweenRef r = RefOfSeq(si);
    q.c.pos += dt;
    while (q.c.pos >= q.c.duration - kEps) {
      const float end = Map(q, q.c.duration, q.c.loop);
      Render(si, q.q, end, callbacks);
      if (!Same(r)) return;
      q.q = end;
      if (q.c.loops >= 0 && q.c.loop + 1 >= q.c.loops) return FinishSequence(si);
      q.c.pos = std::max(0.0f, q.c.pos - q.c.duration);
      ++q.c.loop;
      if (callbacks) Fire(q, Callback::StepComplete);
      if (!Same(r) || (q.c.flags & (kComplete | kPaused))) return;
      if (q.c.loopType != LoopType::Yoyo) {
        RewindChildren(si);
        if (!Same(r)) return;
        q.q = -1;
      }
      if (q.c.duration <= kEps && q.c.loops < 0) break;
    }
    const float at = Map(q, q.c.pos, q.c.loop);
    Render(si, q.q, at, callbacks);
    if (!Same(r)) return;
    q.q = at;
    if (callbacks) Fire(q, Callback::Update);
  }

  void FinishSequence(std::uint32_t si) {
    SequenceSlot& q = seqs[si];
    const TweenRef r = RefOfSeq(si);
    q.c.pos = q.c.duration;
    if (q.c.loops > 0) q.c.loop = q.c.loops - 1;
    q.c.flags |= kComplete;
    Fire(q, Callback::Update);
    if (Same(r)) Fire(q, Callback::StepComplete);
    if (Same(r)) Fire(q, Callback::Complete);
    if (!Same(r)) return;
    if ((q.c.flags & kAutoKill) && !(q.c.flags & kOwned)) return KillSequence(si, false);
    WakeWaiters(q);
  }

  void CompleteSequence(std::uint32_t si) {
    SequenceSlot& q = seqs[si];
    if ((q.c.flags & kComplete) || q.c.loops < 0) return;
    const TweenRef r = RefOfSeq(si);
    if (!(q.c.flags & kStarted)) {
      q.c.waited = q.c.delay;
      if (!StartSequence(si)) return;
    }
    const float left = static_cast<float>(q.c.loops - q.c.loop) * q.c.duration - q.c.pos;
    AdvanceSequence(si, std::max(left, 0.0f) + kEps, false);
    if (Same(r) && !(seqs[si].c.flags & kComplete)) FinishSequence(si);
  }

  void KillSequence(std::uint32_t si, bool complete) {
    SequenceSlot& q = seqs[si];
    if (!(q.c.flags & kAlive)) return;
    Busy busy(*this);
    const TweenRef r = RefOfSeq(si);
    if (complete && !(q.c.flags & kComplete) && q.c.loops >= 0) {
      CompleteSequence(si);
      if (!Same(r)) return;
    }
    q.c.flags &= static_cast<std::uint16_t>(~kAlive);
    ++q.c.gen;
    --liveSeqs;
    pendingSeqs.push_back(si);
    for (const Item& it : q.items) {
      if (it.callback >= 0) continue;
      if (it.child.sequence) {
        if (S(it.child)) KillSequence(it.child.index, false);
      } else if (T(it.child)) {
        KillTween(it.child.index, false);
      }
    }
    Fire(seqs[si], Callback::Kill);
    WakeWaiters(seqs[si]);
  }

  void RewindSequence(std::uint32_t si, bool includeDelay, bool paused) {
    SequenceSlot& q = seqs[si];
    const TweenRef r = RefOfSeq(si);
    if (q.c.flags & kStarted) RewindChildren(si);
    if (!Same(r)) return;
    q.c.pos = 0;
    q.c.loop = 0;
    q.q = -1;
    q.c.flags &= static_cast<std::uint16_t>(~(kComplete | kPaused));
    if (paused) q.c.flags |= kPaused;
    if (includeDelay) {
      q.c.waited = 0;
      q.c.flags &= static_cast<std::uint16_t>(~kStarted);
    } else if (!(q.c.flags & kStarted)) {
      q.c.waited = q.c.delay;
    }
  }

  // ---- building sequences ----------------------------------------------------------

  bool Owns(std::uint32_t si, TweenRef child) {
    // True when `child` is `si` or one of its ancestors (adding it would make a loop).
    TweenRef at = RefOfSeq(si);
    for (int guard = 0; guard < 64 && at.gen; ++guard) {
      if (at == child) return true;
      SequenceSlot* s = S(at);
      if (!s || !s->parent) return false;
      at = RefOfSeq(s->parent - 1);
    }
    return false;
  }

  // Takes the child into the sequence; its span in seconds, or -1 when it cannot be added.
  float Adopt(std::uint32_t si, TweenRef child) {
    Control* c = C(child);
    Common* x = X(child);
    if (!c || !x) {
      Log::Warning("Sequence: the tween to add is not active; nothing added");
      return -1;
    }
    if ((c->flags & kOwned) || (c->flags & kStarted) || (child.sequence && Owns(si, child))) {
      Log::Warning("Sequence: the tween to add has started or belongs to a sequence; nothing added");
      return -1;
    }
    if (c->loops < 0) {
      Log::Warning("Sequence: a tween that loops forever plays once inside a sequence");
      c->loops = 1;
    }
    if (c->flags & kSpeedBased) {
      Log::Warning("Sequence: a speed-based tween is timed by its number as a duration inside a sequence");
      c->flags &= static_cast<std::uint16_t>(~kSpeedBased);
    }
    c->flags |= kOwned;
    c->waited = -1;
    x->parent = si + 1;
    return c->delay + c->duration * static_cast<float>(std::max(1, c->loops));
  }

  void AddItem(std::uint32_t si, Item it) {
    SequenceSlot& q = seqs[si];
    if (!q.items.empty() && it.start < q.items.back().start) q.sorted = false;
    q.items.push_back(std::move(it));
    q.lastStart = q.items.back().start;
    q.c.duration = std::max(q.c.duration, q.items.back().start + q.items.back().span);
  }

  void Shift(SequenceSlot& q, float by) {
    for (Item& it : q.items) it.start += by;
    q.c.duration += by;
  }

  void Insert(TweenRef seq, float at, TweenRef child, bool prepend) {
    SequenceSlot* q = S(seq);
    if (!q) return;
    const float span = Adopt(seq.index, child);
    if (span < 0) return;
    Item it;
    it.span = span;
    it.child = child;
    if (prepend) {
      Shift(*q, span);
      it.start = 0;
      q->items.insert(q->items.begin(), it);
      q->lastStart = 0;
      return;
    }
    it.start = NonNegative(at, "insert time");
    AddItem(seq.index, it);
  }

  void AddCallback(TweenRef seq, float at, std::function<void()> fn, bool prepend) {
    SequenceSlot* q = S(seq);
    if (!q || !fn) return;
    Item it;
    it.start = prepend ? 0 : NonNegative(at, "callback time");
    it.callback = static_cast<std::int32_t>(q->callbacks.size());
    q->callbacks.push_back(std::make_shared<const std::function<void()>>(std::move(fn)));
    if (prepend) {
      q->items.insert(q->items.begin(), it);
      q->lastStart = 0;
    } else {
      AddItem(seq.index, it);
    }
  }

  // ---- updates -----------------------------------------------------------------------

  void Update(float scaled, float unscaled) {
    Busy busy(*this);
    frame = Frame();
    const std::uint32_t n = tweens.size();
    // A throwing setter or callback ends its own tween only: the loop resumes after it.
    for (std::uint32_t i = 0; i < n;) {
      try {
        while (i < n) {
          // Walk one block of slots by pointer: the slots are contiguous there.
          TweenSlot* block = &tweens[i];
          const std::uint32_t end = std::min(n, (i | (kBlockSize - 1)) + 1);
          for (; i < end; ++i, ++block) StepOne(*block, i, scaled, unscaled);
        }
      } catch (const std::exception& e) {
        Log::Error(fmt::format("Tween step failed: {}", e.what()));
        KillTween(i++, false);
      } catch (...) {
        Log::Error("Tween step failed");
        KillTween(i++, false);
      }
    }
    const std::uint32_t m = seqs.size();
    for (std::uint32_t i = 0; i < m; ++i) {
      SequenceSlot& q = seqs[i];
      if ((q.c.flags & kStepMask) != kAlive || q.c.born == frame) continue;
      const float dt = (q.c.flags & kUnscaled) ? unscaled : scaled;
      if (!Guarded("sequence step", [&] { StepSequence(i, dt); })) KillSequence(i, false);
    }
  }

  // One tween's step; the common case (a float inside a loop, no update
  // callback, target alive) stays in this function.
  void StepOne(TweenSlot& s, std::uint32_t i, float scaled, float unscaled) {
    const std::uint16_t f = s.c.flags;
    if ((f & kStepMask) != kAlive || s.c.born == frame) return;
    const float dt = (f & kUnscaled) ? unscaled : scaled;
    if ((f & (kStarted | kHasUpdate)) != kStarted || (s.life && !s.life->alive)) return StepTween(i, dt);
    if (dt <= 0) return;
    const float p = s.c.pos + dt;
    if (p >= s.c.duration - kEps) return StepTween(i, dt);
    s.c.pos = p;
    if (s.kind != ValueKind::Float || s.mode != TweenMode::To) {
      Apply(i);
      return;
    }
    const float t = p * s.inv;
    const bool backwards = s.c.loopType == LoopType::Yoyo && (s.c.loop & 1);
    float e = detail::EaseCurve(s.c.ease, backwards ? 1.0f - t : t);
    if (s.c.loopType == LoopType::Incremental) e += static_cast<float>(s.c.loop);
    s.set(s.from[0] + (s.to[0] - s.from[0]) * e);
  }

  template <class F> int ForEachTopLevel(F&& match, const std::function<void(TweenRef)>& op) {
    std::vector<TweenRef> found;
    for (std::uint32_t i = 0; i < tweens.size(); ++i) {
      const TweenSlot& s = tweens[i];
      if ((s.c.flags & kAlive) && !(s.c.flags & kOwned) && match(static_cast<const Common&>(tcold[i])))
        found.push_back(RefOfTween(i));
    }
    for (std::uint32_t i = 0; i < seqs.size(); ++i) {
      const SequenceSlot& q = seqs[i];
      if ((q.c.flags & kAlive) && !(q.c.flags & kOwned) && match(static_cast<const Common&>(q)))
        found.push_back(RefOfSeq(i));
    }
    Busy busy(*this);
    int count = 0;
    for (TweenRef r : found) {
      if (!Same(r)) continue;
      op(r);
      ++count;
    }
    return count;
  }
};

// =====================================================================================

TweenManager::TweenManager(Engine& engine) : impl_(std::make_unique<Impl>(engine)), engine_(engine) {
  hook_ = engine_.AddHook(Phase::Tweens, [this] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

TweenManager::~TweenManager() {
  engine_.RemoveHook(hook_);
  if (cachedManager == this) cachedManager = nullptr, cachedEngine = nullptr;
}

TweenManager& TweenManager::Current() {
  Engine* engine = Engine::TryCurrent();
  if (cachedManager && cachedEngine == engine && engine) return *cachedManager;
  Engine& e = Engine::Current(); // logs and stops when no engine exists
  cachedManager = &e.Module<TweenManager>();
  cachedEngine = &e;
  return *cachedManager;
}

void TweenManager::SetCapacity(int tweens, int sequences) {
  impl_->tweenCapacity = std::max({1, tweens, impl_->liveTweens});
  impl_->seqCapacity = std::max({1, sequences, impl_->liveSeqs});
  impl_->Reserve();
}

int TweenManager::tweenCapacity() const { return impl_->tweenCapacity; }
int TweenManager::sequenceCapacity() const { return impl_->seqCapacity; }
int TweenManager::activeTweens() const { return impl_->liveTweens; }
int TweenManager::activeSequences() const { return impl_->liveSeqs; }

void TweenManager::Update(float scaledDelta, float unscaledDelta) { impl_->Update(scaledDelta, unscaledDelta); }

TweenRef TweenManager::Create(detail::TweenRecipe&& recipe) { return impl_->Create(std::move(recipe)); }
TweenRef TweenManager::CreateSequence() { return impl_->CreateSequence(); }

// ---- options ----------------------------------------------------------------------------

void TweenManager::SetEase(TweenRef r, Ease ease) {
  if (Control* c = impl_->C(r)) c->ease = ease;
}

void TweenManager::SetDelay(TweenRef r, float seconds) {
  if (Control* c = impl_->C(r)) c->delay = NonNegative(seconds, "delay");
}

void TweenManager::SetLoops(TweenRef r, int loops, LoopType type) {
  Control* c = impl_->C(r);
  if (!c) return;
  if ((c->flags & kOwned) && loops < 0) {
    Log::Warning("Sequence: a tween that loops forever plays once inside a sequence");
    loops = 1;
  }
  c->loops = loops < 0 ? -1 : std::max(1, loops);
  c->loopType = type;
}

void TweenManager::SetId(TweenRef r, TweenId id) {
  if (Common* x = impl_->X(r)) x->id = std::move(id);
}

void TweenManager::SetTarget(TweenRef r, Ref<Object> target) {
  if (TweenSlot* t = impl_->T(r)) {
    impl_->tcold[r.index].target = std::move(target);
    t->life = impl_->tcold[r.index].target.Life().get();
  } else if (SequenceSlot* s = impl_->S(r)) {
    s->target = std::move(target);
    s->life = s->target.Life().get();
  }
}

void TweenManager::SetUnscaled(TweenRef r, bool unscaled) {
  if (Control* c = impl_->C(r)) {
    if (unscaled) c->flags |= kUnscaled;
    else c->flags &= static_cast<std::uint16_t>(~kUnscaled);
  }
}

void TweenManager::SetAutoKill(TweenRef r, bool autoKill) {
  if (Control* c = impl_->C(r)) {
    if (autoKill) c->flags |= kAutoKill;
    else c->flags &= static_cast<std::uint16_t>(~kAutoKill);
  }
}

void TweenManager::SetSpeedBased(TweenRef r, bool speedBased) {
  TweenSlot* t = impl_->T(r);
  if (!t || (t->c.flags & kCaptured)) return;
  if (t->c.flags & kOwned) {
    Log::Warning("Sequence: a speed-based tween is timed by its number as a duration inside a sequence");
    return;
  }
  if (speedBased) t->c.flags |= kSpeedBased;
  else t->c.flags &= static_cast<std::uint16_t>(~kSpeedBased);
}

void TweenManager::SetRelative(TweenRef r, bool relative) {
  TweenSlot* t = impl_->T(r);
  if (!t || (t->c.flags & kCaptured)) return;
  if (relative) t->c.flags |= kRelative;
  else t->c.flags &= static_cast<std::uint16_t>(~kRelative);
}

void TweenManager::From(TweenRef r, bool relative) {
  TweenSlot* t = impl_->T(r);
  if (!t) return;
  if (t->mode != TweenMode::To) {
    Log::Warning("Tween: From() applies to To tweens only");
    return;
  }
  if (impl_->TargetGone(*t)) return;
  Impl::Busy busy(*impl_);
  TweenCold& x = impl_->tcold[r.index];
  float cur[4] = {0, 0, 0, 1};
  if (x.get && !Guarded("getter", [&] { x.get(cur); })) return;
  if (!impl_->T(r)) return;
  if (relative) Add(t->kind, cur, x.arg, t->from);
  else std::copy(x.arg, x.arg + 4, t->from);
  std::copy(cur, cur + 4, t->to);
  t->c.flags |= kCaptured;
  impl_->ResolveSpeed(*t);
  if (!impl_->TargetGone(*t)) Guarded("setter", [&] { t->set(t->from); });
}

void TweenManager::SetFrom(TweenRef r, const float* value, bool applyNow) {
  TweenSlot* t = impl_->T(r);
  if (!t) return;
  if (t->mode != TweenMode::To) {
    Log::Warning("Tween: a start value applies to To tweens only");
    return;
  }
  Impl::Busy busy(*impl_);
  TweenCold& x = impl_->tcold[r.index];
  std::copy(value, value + 4, t->from);
  if (t->c.flags & kRelative) Add(t->kind, value, x.arg, t->to);
  else if (!(t->c.flags & kCaptured)) std::copy(x.arg, x.arg + 4, t->to);
  impl_->ResolveSpeed(*t);
  t->c.flags |= kCaptured;
  if (applyNow && !impl_->TargetGone(*t)) Guarded("setter", [&] { t->set(t->from); });
}

void TweenManager::SetCallback(TweenRef r, Callback which, std::function<void()> fn) {
  Common* x = impl_->X(r);
  if (!x) return;
  auto& slot = x->on[static_cast<int>(which)];
  slot = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
  if (which == Callback::Update) {
    if (Control* c = impl_->C(r)) {
      if (slot) c->flags |= kHasUpdate;
      else c->flags &= static_cast<std::uint16_t>(~kHasUpdate);
    }
  }
}

// ---- control ------------------------------------------------------------------------------

namespace {
bool Owned(const Control* c, const char* what) {
  if (!(c->flags & kOwned)) return false;
  Log::Warning(fmt::format("Tween: {} of a tween inside a sequence is ignored; control the sequence", what));
  return true;
}
} // namespace

void TweenManager::Kill(TweenRef r, bool complete) {
  Control* c = impl_->C(r);
  if (!c || Owned(c, "Kill")) return;
  if (r.sequence) impl_->KillSequence(r.index, complete);
  else impl_->KillTween(r.index, complete);
}

void TweenManager::Complete(TweenRef r) {
  Control* c = impl_->C(r);
  if (!c || Owned(c, "Complete")) return;
  Impl::Busy busy(*impl_);
  if (r.sequence) impl_->CompleteSequence(r.index);
  else impl_->CompleteTween(r.index);
}

void TweenManager::Restart(TweenRef r, bool includeDelay) {
  Control* c = impl_->C(r);
  if (!c || Owned(c, "Restart")) return;
  Impl::Busy busy(*impl_);
  if (r.sequence) impl_->RewindSequence(r.index, includeDelay, false);
  else impl_->RewindTween(r.index, includeDelay, false);
}

void TweenManager::Rewind(TweenRef r) {
  Control* c = impl_->C(r);
  if (!c || Owned(c, "Rewind")) return;
  Impl::Busy busy(*impl_);
  if (r.sequence) impl_->RewindSequence(r.index, true, true);
  else impl_->RewindTween(r.index, true, true);
}

void TweenManager::SetPaused(TweenRef r, bool paused) {
  Control* c = impl_->C(r);
  if (!c || Owned(c, paused ? "Pause" : "Play")) return;
  if (paused) c->flags |= kPaused;
  else c->flags &= static_cast<std::uint16_t>(~kPaused);
}

void TweenManager::Goto(TweenRef r, float seconds, bool play) {
  Control* c = impl_->C(r);
  if (!c || Owned(c, "Goto")) return;
  Impl::Busy busy(*impl_);
  const float total = c->loops < 0 ? seconds : std::min(seconds, c->duration * static_cast<float>(c->loops));
  if (r.sequence) {
    impl_->RewindSequence(r.index, false, false);
    if (!impl_->Same(r)) return;
    if (!(c->flags & kStarted) && !impl_->StartSequence(r.index)) return;
    impl_->AdvanceSequence(r.index, std::max(0.0f, total), false);
  } else {
    impl_->RewindTween(r.index, false, false);
    if (!impl_->Same(r)) return;
    if (!(c->flags & kStarted) && !impl_->StartTween(r.index)) return;
    impl_->AdvanceTween(r.index, std::max(0.0f, total));
  }
  if (Control* after = impl_->C(r); after && !play) after->flags |= kPaused;
}

bool TweenManager::IsActive(TweenRef r) const { return impl_->C(r) != nullptr; }

bool TweenManager::IsPlaying(TweenRef r) const {
  const Control* c = impl_->C(r);
  return c && !(c->flags & (kPaused | kComplete));
}

bool TweenManager::IsComplete(TweenRef r) const {
  const Control* c = impl_->C(r);
  return c && (c->flags & kComplete);
}

bool TweenManager::IsInSequence(TweenRef r) const {
  const Control* c = impl_->C(r);
  return c && (c->flags & kOwned);
}

float TweenManager::Duration(TweenRef r, bool includeLoops) const {
  const Control* c = impl_->C(r);
  if (!c) return 0;
  if (!includeLoops) return c->duration;
  return c->loops < 0 ? -1.0f : c->duration * static_cast<float>(c->loops);
}

float TweenManager::Elapsed(TweenRef r, bool includeLoops) const {
  const Control* c = impl_->C(r);
  if (!c || !(c->flags & kStarted)) return 0;
  return includeLoops ? c->duration * static_cast<float>(c->loop) + c->pos : c->pos;
}

int TweenManager::CompletedLoops(TweenRef r) const {
  const Control* c = impl_->C(r);
  if (!c) return 0;
  return c->loop + ((c->flags & kComplete) ? 1 : 0);
}

TweenId TweenManager::Id(TweenRef r) const {
  const Common* x = impl_->X(r);
  return x ? x->id : TweenId();
}

void TweenManager::AddWaiter(TweenRef r, RoutineId routine) {
  Common* x = impl_->X(r);
  const Control* c = impl_->C(r);
  if (!x || !c || (c->flags & kComplete)) {
    impl_->engine.scheduler().Wake(routine); // nothing left to wait for
    return;
  }
  x->waiters.push_back(routine);
}

// ---- sequences --------------------------------------------------------------------------

void TweenManager::Append(TweenRef seq, TweenRef child) {
  if (SequenceSlot* q = impl_->S(seq)) impl_->Insert(seq, q->c.duration, child, false);
}

void TweenManager::Prepend(TweenRef seq, TweenRef child) { impl_->Insert(seq, 0, child, true); }

void TweenManager::Join(TweenRef seq, TweenRef child) {
  if (SequenceSlot* q = impl_->S(seq)) impl_->Insert(seq, q->lastStart, child, false);
}

void TweenManager::Insert(TweenRef seq, float at, TweenRef child) { impl_->Insert(seq, at, child, false); }

void TweenManager::AppendInterval(TweenRef seq, float seconds) {
  SequenceSlot* q = impl_->S(seq);
  if (!q) return;
  q->lastStart = q->c.duration;
  q->c.duration += NonNegative(seconds, "interval");
}

void TweenManager::PrependInterval(TweenRef seq, float seconds) {
  if (SequenceSlot* q = impl_->S(seq)) {
    impl_->Shift(*q, NonNegative(seconds, "interval"));
    q->lastStart = 0;
  }
}

void TweenManager::InsertCallback(TweenRef seq, float at, std::function<void()> fn) {
  impl_->AddCallback(seq, at, std::move(fn), false);
}

void TweenManager::AppendCallback(TweenRef seq, std::function<void()> fn) {
  if (SequenceSlot* q = impl_->S(seq)) impl_->AddCallback(seq, q->c.duration, std::move(fn), false);
}

void TweenManager::PrependCallback(TweenRef seq, std::function<void()> fn) {
  impl_->AddCallback(seq, 0, std::move(fn), true);
}

// ---- by id or target ----------------------------------------------------------------------

namespace {
auto ById(const TweenId& id) {
  return [&id](const Common& x) { return !id.empty() && x.id == id; };
}
auto ByTarget(const Object* target) {
  return [target](const Common& x) { return target && x.target.Get() == target; };
}
} // namespace

int TweenManager::KillById(const TweenId& id, bool complete) {
  return impl_->ForEachTopLevel(ById(id), [&](TweenRef r) { Kill(r, complete); });
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
  return impl_->ForEachTopLevel(ByTarget(target), [&](TweenRef r) { Kill(r, complete); });
}

int TweenManager::KillAll(bool complete) {
  return impl_->ForEachTopLevel([](const Common&) { return true; }, [&](TweenRef r) { Kill(r, complete); });
}

int TweenManager::CompleteById(const TweenId& id) {
  return impl_->ForEachTopLevel(ById(id), [&](TweenRef r) { Complete(r); });
}

int TweenManager::RestartById(const TweenId& id) {
  return impl_->ForEachTopLevel(ById(id), [&](TweenRef r) { Restart(r, true); });
}

int TweenManager::RewindById(const TweenId& id) {
  return impl_->ForEachTopLevel(ById(id), [&](TweenRef r) { Rewind(r); });
}

int TweenManager::PauseById(const TweenId& id) {
  return impl_->ForEachTopLevel(ById(id), [&](TweenRef r) { SetPaused(r, true); });
}

int TweenManager::PlayById(const TweenId& id) {
  return impl_->ForEachTopLevel(ById(id), [&](TweenRef r) { SetPaused(r, false); });
}

int TweenManager::CountById(const TweenId& id) const {
  return impl_->ForEachTopLevel(ById(id), [](TweenRef) {});
}

int TweenManager::CountByTarget(const Object* target) const {
  return impl_->ForEachTopLevel(ByTarget(target), [](TweenRef) {});
}

} // namespace eng
