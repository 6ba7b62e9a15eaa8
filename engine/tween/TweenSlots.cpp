// Storage and handles: slots in blocks, their allocation and release, making
// tweens and sequences, finding them by id or target, and running callbacks.
#include "engine/tween/TweenManagerImpl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

namespace tween_internal {
float NonNegative(float seconds, const char* what) {
  if (seconds >= 0) return seconds;
  Log::Warning(fmt::format("Tween {} {} is negative; using 0", what, seconds));
  return 0;
}
} // namespace tween_internal

namespace {
void InitControl(Control& c, std::uint32_t born) {
  const std::uint32_t gen = c.gen;
  c = Control{};
  c.gen = gen;
  c.born = born;
  c.flags = kAlive | kAutoKill;
}

bool Matches(const TweenManager::Match& match, const Links& x) {
  if (match.all) return true;
  if (match.target) return x.target.Get() == match.target;
  return !match.id.empty() && x.id == match.id;
}
} // namespace

TweenManager::Impl::Impl(Engine& e) : engine(e) { Reserve(); }

std::uint32_t TweenManager::Impl::Frame() const { return static_cast<std::uint32_t>(Time::frameCount()); }

void TweenManager::Impl::Reserve() {
  tweens.Reserve(static_cast<std::uint32_t>(tweenCapacity));
  tweenDetails.Reserve(static_cast<std::uint32_t>(tweenCapacity));
  sequences.Reserve(static_cast<std::uint32_t>(sequenceCapacity));
}

void TweenManager::Impl::GrowCapacity(int& capacity, int live, const char* what) {
  if (live < capacity) return;
  capacity = std::max(capacity * 2, live + 1);
  Log::Info(fmt::format("Tween capacity raised to {} {}", capacity, what));
  Reserve();
}

std::uint32_t TweenManager::Impl::AllocTween() {
  GrowCapacity(tweenCapacity, liveTweens, "tweens");
  ++liveTweens;
  if (!freeTweens.empty()) {
    const std::uint32_t i = freeTweens.back();
    freeTweens.pop_back();
    return i;
  }
  tweenDetails.Add();
  return tweens.Add();
}

std::uint32_t TweenManager::Impl::AllocSequence() {
  GrowCapacity(sequenceCapacity, liveSequences, "sequences");
  ++liveSequences;
  if (!freeSequences.empty()) {
    const std::uint32_t i = freeSequences.back();
    freeSequences.pop_back();
    return i;
  }
  return sequences.Add();
}

void TweenManager::Impl::Release(Control& c, int& live, std::vector<std::uint32_t>& pending, std::uint32_t i) {
  c.flags &= static_cast<std::uint16_t>(~kAlive);
  ++c.gen;
  --live;
  pending.push_back(i);
}

void TweenManager::Impl::Flush() {
  for (std::uint32_t i : pendingTweens) {
    TweenSlot& s = tweens[i];
    const std::uint32_t gen = s.c.gen;
    s = TweenSlot{};
    s.c.gen = gen;
    tweenDetails[i] = TweenDetails{};
    freeTweens.push_back(i);
  }
  pendingTweens.clear();
  for (std::uint32_t i : pendingSequences) {
    SequenceSlot& s = sequences[i];
    const std::uint32_t gen = s.c.gen;
    s = SequenceSlot{};
    s.c.gen = gen;
    freeSequences.push_back(i);
  }
  pendingSequences.clear();
}

TweenRef TweenManager::Impl::Create(detail::TweenRecipe&& recipe) {
  Busy busy(*this);
  const std::uint32_t i = AllocTween();
  TweenSlot& s = tweens[i];
  TweenDetails& x = tweenDetails[i];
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
  return tweenRef(i);
}

TweenRef TweenManager::Impl::CreateSequence() {
  Busy busy(*this);
  const std::uint32_t i = AllocSequence();
  SequenceSlot& s = sequences[i];
  InitControl(s.c, Frame());
  s.c.ease = kDefaultSequenceEase;
  return sequenceRef(i);
}

void TweenManager::Impl::Fire(const CallbackPtr& cb, const char* what) {
  if (!cb) return;
  CallbackPtr keep = cb; // the callback may replace itself
  Busy busy(*this);
  Guarded(what, [&] { (*keep)(); });
}

void TweenManager::Impl::Fire(Links& x, Callback which) {
  static constexpr const char* names[] = {"OnStart", "OnUpdate", "OnStepComplete", "OnComplete", "OnKill"};
  Fire(x.on[static_cast<int>(which)], names[static_cast<int>(which)]);
}

void TweenManager::Impl::WakeWaiters(Links& x) {
  if (x.waiters.empty()) return;
  std::vector<RoutineId> waiters = std::move(x.waiters);
  x.waiters.clear();
  Busy busy(*this);
  for (RoutineId id : waiters) engine.scheduler().Wake(id);
}

int TweenManager::Impl::ForEachTopLevel(const Match& match, const std::function<void(TweenRef)>& op) {
  std::vector<TweenRef> found;
  for (std::uint32_t i = 0; i < tweens.size(); ++i) {
    const TweenSlot& s = tweens[i];
    if ((s.c.flags & kAlive) && !(s.c.flags & kOwned) && Matches(match, tweenDetails[i])) found.push_back(tweenRef(i));
  }
  for (std::uint32_t i = 0; i < sequences.size(); ++i) {
    const SequenceSlot& q = sequences[i];
    if ((q.c.flags & kAlive) && !(q.c.flags & kOwned) && Matches(match, q)) found.push_back(sequenceRef(i));
  }
  Busy busy(*this);
  int count = 0;
  for (TweenRef r : found) {
    if (!isAlive(r)) continue;
    op(r);
    ++count;
  }
  return count;
}

// ---- one call for either kind ----------------------------------------------------------

void TweenManager::Impl::Kill(TweenRef r, bool complete) {
  if (!isAlive(r)) return;
  if (r.sequence) KillSequence(r.index, complete);
  else KillTween(r.index, complete);
}

void TweenManager::Impl::Complete(TweenRef r) {
  if (!isAlive(r)) return;
  Busy busy(*this);
  if (r.sequence) CompleteSequence(r.index);
  else CompleteTween(r.index);
}

void TweenManager::Impl::Rewind(TweenRef r, bool includeDelay, bool paused) {
  if (!isAlive(r)) return;
  Busy busy(*this);
  if (r.sequence) RewindSequence(r.index, includeDelay, paused);
  else RewindTween(r.index, includeDelay, paused);
}

bool TweenManager::Impl::Start(TweenRef r) {
  if (!isAlive(r)) return false;
  return r.sequence ? StartSequence(r.index) : StartTween(r.index);
}

} // namespace eng
