// Storage and handles: slots in blocks, their allocation and release, making
// tweens and sequences, finding them by id or target, and running callbacks.
#include "engine/tween/TweenManagerImpl.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

namespace tween_internal {
// NaN fails the comparison as well, so it is logged and becomes 0 like a negative value.
float NonNegative(float seconds, const char* what) {
  if (seconds >= 0) return seconds;
  Log::Warning(fmt::format("Tween {} {} is negative; using 0", what, seconds));
  return 0;
}
} // namespace tween_internal

namespace {
// Resets the slot to defaults but carries its generation over. If the generation started again, a
// stale handle to an earlier tween in this slot could match the new one.
void InitControl(Control& c, std::uint32_t born) {
  const std::uint32_t gen = c.gen;
  c = Control{};
  c.gen = gen;
  c.born = born;
  c.flags = kAlive | kAutoKill;
}

// The first criterion that is set decides: all, then target, then id. With none of them set,
// nothing matches.
bool Matches(const TweenManager::Match& match, const Links& x) {
  if (match.all) return true;
  if (match.target) return x.target.Get() == match.target;
  return !match.id.empty() && x.id == match.id;
}
} // namespace

// Key 0 means no id or no target, and such entries stay out of the index.
void SlotIndex::Add(std::uint64_t key, TweenRef r) {
  if (key) slots_[key].push_back(r);
}

void SlotIndex::Remove(std::uint64_t key, TweenRef r) {
  auto it = slots_.find(key);
  if (it == slots_.end()) return;
  auto& list = it->second;
  // The generation is not compared: Release raises it before Flush unindexes the slot, so the
  // stored ref can be older than the one passed in.
  std::erase_if(list, [r](TweenRef e) { return e.index == r.index && e.sequence == r.sequence; });
  if (list.empty()) slots_.erase(it);
}

// Appends to out without clearing it; an unknown key adds nothing.
void SlotIndex::Find(std::uint64_t key, std::vector<TweenRef>& out) const {
  if (auto it = slots_.find(key); it != slots_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
}

TweenManager::Impl::Impl(Engine& e) : engine(e) { Reserve(); }

std::uint32_t TweenManager::Impl::Frame() const { return static_cast<std::uint32_t>(Time::frameCount()); }

void TweenManager::Impl::Reserve() {
  tweens.Reserve(static_cast<std::uint32_t>(tweenCapacity));
  tweenDetails.Reserve(static_cast<std::uint32_t>(tweenCapacity));
  sequences.Reserve(static_cast<std::uint32_t>(sequenceCapacity));
}

void TweenManager::Impl::GrowCapacity(int& capacity, int live, const char* what) {
  if (live < capacity) return;
  // With 200 live of 200 the capacity becomes 400. The live + 1 term covers a capacity of 0, which
  // doubling would leave at 0.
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
  // Slots and details are added in pairs, so the same index is valid in both stores. A reused
  // index already has its pair.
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

// Ends the slot's life without emptying it. The new generation makes existing handles stale at
// once, while the contents stay until Flush, because KillTween still reads the callbacks and
// waiters after this call.
void TweenManager::Impl::Release(Control& c, int& live, std::vector<std::uint32_t>& pending, std::uint32_t i) {
  c.flags &= static_cast<std::uint16_t>(~kAlive);
  ++c.gen;
  --live;
  pending.push_back(i);
}

// Empties the released slots and makes them reusable. It must not run while a caller still uses a
// released slot.
void TweenManager::Impl::Flush() {
  for (std::uint32_t i : pendingTweens) {
    TweenSlot& s = tweens[i];
    const std::uint32_t gen = s.c.gen;
    // Unindexing comes before the reset, since the id and target key needed to find the index
    // entries are wiped with the details.
    Unindex(tweenDetails[i], tweenRef(i));
    s = TweenSlot{};
    s.c.gen = gen;
    tweenDetails[i] = TweenDetails{};
    freeTweens.push_back(i);
  }
  pendingTweens.clear();
  for (std::uint32_t i : pendingSequences) {
    SequenceSlot& s = sequences[i];
    const std::uint32_t gen = s.c.gen;
    Unindex(s, sequenceRef(i));
    s = SequenceSlot{};
    s.c.gen = gen;
    freeSequences.push_back(i);
  }
  pendingSequences.clear();
}

// Fills a slot from the recipe without calling the getter; the start value is read later, in
// Capture.
TweenRef TweenManager::Impl::Create(detail::TweenRecipe&& recipe) {
  Busy busy(*this);
  const std::uint32_t i = AllocTween();
  TweenSlot& s = tweens[i];
  TweenDetails& x = tweenDetails[i];
  InitControl(s.c, Frame());
  s.kind = recipe.kind;
  s.mode = recipe.mode;
  // Punch and shake shape their own motion over time, so the default ease must not bend it.
  if (s.mode == TweenMode::Punch || s.mode == TweenMode::Shake) s.c.ease = Ease::Linear;
  s.set = std::move(recipe.set);
  x.get = std::move(recipe.get);
  SetTarget(tweenRef(i), std::move(recipe.target));
  // The recipe's value is stored twice: Capture may overwrite s.to, for example with current + arg
  // for a relative tween, while x.arg keeps the original.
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

void TweenManager::Impl::SetId(TweenRef r, TweenId id) {
  Links* x = linksOf(r);
  if (!x) return;
  // The old key must be removed before the id is replaced, or its index entry could no longer be
  // found.
  byId.Remove(x->id.key(), r);
  x->id = std::move(id);
  byId.Add(x->id.key(), r);
}

void TweenManager::Impl::SetTarget(TweenRef r, Ref<Object> target) {
  Links* x = linksOf(r);
  if (!x) return;
  byTarget.Remove(x->targetKey, r);
  x->target = std::move(target);
  const Object* object = x->target.Get();
  // The indexed key is stored so that a later removal does not have to ask the object, which may
  // be gone by then.
  x->targetKey = object ? object->InstanceId() : 0;
  byTarget.Add(x->targetKey, r);
  // This raw pointer mirrors the target just stored, so it has to be refreshed whenever x->target
  // changes.
  const LifeToken* life = x->target.Life().get();
  if (TweenSlot* t = tweenSlot(r)) t->life = life;
  else sequences[r.index].life = life;
}

void TweenManager::Impl::Unindex(const Links& x, TweenRef r) {
  byId.Remove(x.id.key(), r);
  byTarget.Remove(x.targetKey, r);
}

void TweenManager::Impl::Fire(const CallbackPtr& cb, const char* what) {
  if (!cb) return;
  CallbackPtr keep = cb; // the callback may replace itself
  Busy busy(*this);
  Guarded(what, [&] { (*keep)(); });
}

void TweenManager::Impl::Fire(Links& x, Callback which) {
  // The names must follow the order of the Callback values, as the same number indexes both
  // arrays.
  static constexpr const char* names[] = {"OnStart", "OnUpdate", "OnStepComplete", "OnComplete", "OnKill"};
  Fire(x.on[static_cast<int>(which)], names[static_cast<int>(which)]);
}

void TweenManager::Impl::WakeWaiters(Links& x) {
  if (x.waiters.empty()) return;
  // The list is moved out first, so a waiter added during a wake lands in the emptied x.waiters
  // and does not disturb this loop.
  std::vector<RoutineId> waiters = std::move(x.waiters);
  x.waiters.clear();
  Busy busy(*this);
  for (RoutineId id : waiters) engine.scheduler().Wake(id);
}

// Collects the candidates first and runs op afterwards, so op may create or kill tweens without
// upsetting the search. Returns how many times op ran.
int TweenManager::Impl::ForEachTopLevel(const Match& match, const std::function<void(TweenRef)>& op) {
  std::vector<TweenRef> found;
  if (match.all) {
    for (std::uint32_t i = 0; i < tweens.size(); ++i) found.push_back(tweenRef(i));
    for (std::uint32_t i = 0; i < sequences.size(); ++i) found.push_back(sequenceRef(i));
  } else if (match.target) {
    byTarget.Find(match.target->InstanceId(), found);
  } else if (!match.id.empty()) {
    byId.Find(match.id.key(), found);
  }
  // Tweens before sequences, each in slot order: the order a scan of every slot gives.
  std::erase_if(found, [&](TweenRef r) {
    const Control* c = controlOf(r);
    // Children owned by a sequence are skipped. Matches is checked again because a text id is
    // indexed by its hash, which two different texts can share.
    return !c || (c->flags & kOwned) || !Matches(match, *linksOf(r));
  });
  std::sort(found.begin(), found.end(),
            [](TweenRef a, TweenRef b) { return std::tie(a.sequence, a.index) < std::tie(b.sequence, b.index); });
  Busy busy(*this);
  int count = 0;
  for (TweenRef r : found) {
    // An earlier op in this loop may have killed this one.
    if (!isAlive(r)) continue;
    op(r);
    ++count;
  }
  return count;
}

// ---- one call for either kind ----------------------------------------------------------

void TweenManager::Impl::Kill(TweenRef r, bool complete) {
  // A stale handle does nothing, so killing twice is harmless.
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
