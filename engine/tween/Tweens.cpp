#include "engine/tween/Tweens.h"

#include <functional>

namespace eng {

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

int Kill(const TweenId& id, bool complete) { return Manager().KillById(id, complete); }
int KillTarget(const Object* target, bool complete) { return Manager().KillByTarget(target, complete); }
int KillAll(bool complete) { return Manager().KillAll(complete); }
int Complete(const TweenId& id) { return Manager().CompleteById(id); }
int Restart(const TweenId& id) { return Manager().RestartById(id); }
int Rewind(const TweenId& id) { return Manager().RewindById(id); }
int Pause(const TweenId& id) { return Manager().PauseById(id); }
int Play(const TweenId& id) { return Manager().PlayById(id); }
bool IsTweening(const TweenId& id) { return Manager().CountById(id) > 0; }
bool IsTweeningTarget(const Object* target) { return Manager().CountByTarget(target) > 0; }
void SetCapacity(int tweens, int sequences) { Manager().SetCapacity(tweens, sequences); }

} // namespace Tweens
} // namespace eng
