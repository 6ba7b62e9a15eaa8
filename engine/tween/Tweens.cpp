/*
 * Turns calls by id or target into operations on the current TweenManager, and builds the keys
 * that ids are matched by. The bulk functions share one path: they fill in a Match and hand it to
 * Each, which wraps every TweenRef the manager reports in a Tween handle for the lambda. No state
 * is held here.
 */
#include "engine/tween/Tweens.h"

#include <functional>

namespace eng {

// A hash of 0x12 becomes the key 0x8000000000000012, while instance 0x12 keeps 0x12. std::hash is
// stable only within one run, so keys must not be saved.
TweenId::TweenId(std::string_view text) : text_(text) {
  // The top bit keeps text keys apart from instance ids.
  if (!text_.empty()) key_ = std::hash<std::string_view>{}(text) | (std::uint64_t{1} << 63);
}

TweenId TweenId::ForInstance(std::uint64_t instanceId) {
  TweenId id;
  id.key_ = instanceId & ~(std::uint64_t{1} << 63);
  return id;
}

namespace Tweens {

Sequence NewSequence() { return Sequence(Manager().CreateSequence()); }

Sequence DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  return NewSequence().AppendInterval(seconds).AppendCallback(std::move(fn)).SetUpdate(unscaled);
}

namespace {
// Runs `op` on each top-level tween and sequence that `match` reaches; returns how many.
int Each(const TweenManager::Match& match, const std::function<void(Tween)>& op) {
  // The operations return nothing, so the count is of tweens visited, not of those whose state
  // changed.
  return Manager().ForEach(match, [&](TweenRef r) { op(Tween(r)); });
}
TweenManager::Match WithId(const TweenId& id) { return {.id = id}; }
} // namespace

int Kill(const TweenId& id, bool complete) {
  return Each(WithId(id), [&](Tween t) { t.Kill(complete); });
}
int KillTarget(const Object* target, bool complete) {
  return Each({.target = target}, [&](Tween t) { t.Kill(complete); });
}
int KillAll(bool complete) {
  return Each({.all = true}, [&](Tween t) { t.Kill(complete); });
}
int Complete(const TweenId& id) {
  return Each(WithId(id), [](Tween t) { t.Complete(); });
}
int Restart(const TweenId& id) {
  return Each(WithId(id), [](Tween t) { t.Restart(); });
}
int Rewind(const TweenId& id) {
  return Each(WithId(id), [](Tween t) { t.Rewind(); });
}
int Pause(const TweenId& id) {
  return Each(WithId(id), [](Tween t) { t.Pause(); });
}
int Play(const TweenId& id) {
  return Each(WithId(id), [](Tween t) { t.Play(); });
}
bool IsTweening(const TweenId& id) {
  return Each(WithId(id), [](Tween) {}) > 0;
}
bool IsTweeningTarget(const Object* target) {
  return Each({.target = target}, [](Tween) {}) > 0;
}
void SetCapacity(int tweens, int sequences) { Manager().SetCapacity(tweens, sequences); }

} // namespace Tweens
} // namespace eng
