// The sequence timeline: items placed in time, a playhead that plays every
// item it passes (forwards or, on a yoyo loop, backwards), nested sequences,
// and building the timeline.
#include "engine/tween/TweenManagerImpl.h"

#include <algorithm>

#include "engine/tween/EaseCurves.h"

namespace eng {

// ---- playing ---------------------------------------------------------------------------

float TweenManager::Impl::Map(const SequenceSlot& q, float pos, int loop) const {
  const float d = q.c.duration;
  // A sequence without length counts as fully played, which also avoids dividing by zero.
  const float t = d > 0 ? Clamp01(pos / d) : 1.0f;
  const bool backwards = q.c.loopType == LoopType::Yoyo && (loop & 1);
  // Odd yoyo loops read the curve from its far end: with d = 2, pos = 0.5 and Linear, t is 0.25
  // and the playhead lands at 1.5. The clamp keeps curves that overshoot, such as Back, inside the
  // timeline.
  return std::clamp(d * detail::EaseCurve(q.c.ease, backwards ? 1.0f - t : t), 0.0f, d);
}

// Sorts only when AddItem has put an item out of order. The sort must be stable: items that start
// together play in list order.
void TweenManager::Impl::Sort(SequenceSlot& q) {
  if (q.sorted) return;
  std::stable_sort(q.items.begin(), q.items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  q.sorted = true;
}

// Moves the items' playhead from `from` to `to`, playing every item on the way.
void TweenManager::Impl::Render(std::uint32_t si, float from, float to, bool callbacks) {
  // A callback run from here may kill this sequence, so the ref taken now is checked again after
  // every item.
  const TweenRef r = sequenceRef(si);
  Sort(sequences[si]);
  if (to >= from) {
    for (std::size_t k = 0; k < sequences[si].items.size(); ++k) {
      // Copied, and looked up afresh on each pass, because a callback that adds items can move the
      // vector's storage.
      const Item it = sequences[si].items[k];
      if (it.callback >= 0) {
        // Open at `from`, closed at `to`: steps 0 to 1 and 1 to 2 fire a callback at 1 once. A
        // playhead of -1 lets one at 0 fire.
        if (callbacks && from < it.start && to >= it.start)
          Fire(sequences[si].callbacks[static_cast<std::size_t>(it.callback)], "sequence callback");
      } else if (to >= it.start && from < it.start + it.span) {
        // The clamp puts an item that was passed whole in one long step exactly at its end.
        Seek(it.child, std::min(to - it.start, it.span), true, callbacks);
      }
      if (!isAlive(r)) return;
    }
  } else {
    // Walks from the last item to the first, so where items overlap on one property the earliest
    // has the final say.
    for (std::size_t k = sequences[si].items.size(); k-- > 0;) {
      if (k >= sequences[si].items.size()) continue;
      const Item it = sequences[si].items[k];
      if (it.callback >= 0) {
        if (callbacks && from > it.start && to <= it.start)
          Fire(sequences[si].callbacks[static_cast<std::size_t>(it.callback)], "sequence callback");
      } else if (from > it.start && to <= it.start + it.span) {
        Seek(it.child, std::max(to - it.start, 0.0f), false, callbacks);
      }
      if (!isAlive(r)) return;
    }
  }
}

// A child may have died while its item stayed in the list; it is then skipped. The callbacks flag
// is handed on to nested sequences only.
void TweenManager::Impl::Seek(TweenRef child, float local, bool forward, bool callbacks) {
  if (child.sequence) {
    if (sequenceSlot(child)) SeekSequence(child.index, local, forward, callbacks);
  } else if (tweenSlot(child)) {
    SeekTween(child.index, local, forward);
  }
}

// A tween inside a sequence, put at `local` seconds of its own span.
void TweenManager::Impl::SeekTween(std::uint32_t i, float local, bool forward) {
  TweenSlot& s = tweens[i];
  const TweenRef r = tweenRef(i);
  // Inside a sequence `waited` holds the local time of the last seek. Adopt sets it to -1, so a
  // tween not yet reached never looks as if it had passed its delay.
  const float prev = s.c.waited;
  s.c.waited = local;
  if (!forward) s.c.flags &= static_cast<std::uint16_t>(~kComplete);
  // The tolerance leans with the direction: at exactly the delay a forward seek starts the tween,
  // while a backward one puts it back before its start.
  const bool beforeStart = forward ? local < s.c.delay - kEps : local <= s.c.delay + kEps;
  if (beforeStart) {
    // Only a tween that was past its delay is written back to its start; an untouched one leaves
    // its target alone.
    if ((s.c.flags & kCaptured) && prev > s.c.delay) {
      s.c.loop = 0;
      s.c.pos = 0;
      Write(i);
    }
    return;
  }
  // Starting waits until the playhead first gets here, after earlier items have had their effect.
  if (!(s.c.flags & kStarted) && !StartTween(i)) return;
  const int loops = std::max(1, s.c.loops);
  const float inner = std::max(0.0f, local - s.c.delay);
  const float span = s.c.duration * static_cast<float>(loops);
  const int prevLoop = s.c.loop;
  // Past the end the tween rests at the end of its last loop, not at the start of one more. With
  // delay 1, duration 2 and 3 loops, local 4.5 gives inner 3.5, so loop 1 and pos 1.5; local 7
  // gives loop 2 and pos 2.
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
  // One long step may cross several loops, and each boundary gets its own StepComplete: from loop
  // 0 to loop 2 fires two. The last loop's own follows below.
  for (int k = prevLoop; k < s.c.loop && isAlive(r); ++k) Fire(tweenDetails[i], Callback::StepComplete);
  if (reachedEnd && !(s.c.flags & kComplete) && isAlive(r)) {
    // Set before the callbacks, so later forward seeks at the end do not fire them again; a
    // backward seek clears it.
    s.c.flags |= kComplete;
    Fire(tweenDetails[i], Callback::StepComplete);
    if (isAlive(r)) Fire(tweenDetails[i], Callback::Complete);
    if (isAlive(r)) WakeWaiters(tweenDetails[i]);
  }
}

// A sequence inside a sequence.
void TweenManager::Impl::SeekSequence(std::uint32_t si, float local, bool forward, bool callbacks) {
  SequenceSlot& q = sequences[si];
  const TweenRef r = sequenceRef(si);
  q.c.waited = local;
  const float inner = local - q.c.delay;
  if (forward) {
    if (inner < -kEps || (q.c.flags & kComplete)) return;
    if (!(q.c.flags & kStarted)) {
      if (!StartSequence(si)) return;
    }
    // AdvanceSequence wants a step, not a time, so what has been played is subtracted: loop 1 of
    // duration 2 at pos 0.5 makes 2.5, and inner 3.2 advances by 0.7.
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
  // Within one loop a single Render is enough. On an odd yoyo loop the target can lie ahead of
  // q.q, and Render then plays forwards.
  if (loop == q.c.loop) {
    q.c.pos = pos;
    const float target = Map(q, pos, loop);
    Render(si, q.q, target, callbacks);
    // Back at the very start: items at 0 play again on the way forward.
    if (isAlive(r)) sequences[si].q = loop == 0 && inner <= 0 ? -1 : target;
    return;
  }
  // Back across a loop boundary: rewind, then play forward quietly to the spot.
  RewindChildren(si);
  if (!isAlive(r)) return;
  // AdvanceSequence adds to loop and pos, so both must be zero first: with duration 2, inner 3
  // passes loop 0 and stops in loop 1 at pos 1.
  q.c.loop = 0;
  q.c.pos = 0;
  q.q = -1;
  if (inner > 0) AdvanceSequence(si, inner, false);
}

// Plays back to 0 without sequence callbacks, returning the children to their starts. A playhead
// at 0 begins from kEps, since equal ends would take Render's forward branch; a negative one has
// played nothing. The callers reset q.q themselves.
void TweenManager::Impl::RewindChildren(std::uint32_t si) {
  SequenceSlot& q = sequences[si];
  if (q.q > 0) Render(si, q.q, 0, false);
  else if (q.q == 0) Render(si, kEps, 0, false);
}

bool TweenManager::Impl::StartSequence(std::uint32_t si) {
  const TweenRef r = sequenceRef(si);
  SequenceSlot& q = sequences[si];
  q.c.flags |= kStarted | kCaptured;
  q.c.pos = 0;
  q.c.loop = 0;
  // Below 0 on purpose: Render plays what lies after `from`, so a playhead of 0 would skip
  // callbacks at 0.
  q.q = -1;
  Fire(q, Callback::Start);
  return isAlive(r);
}

void TweenManager::Impl::StepSequence(std::uint32_t si, float dt) {
  SequenceSlot& q = sequences[si];
  if (q.life && !q.life->alive) return KillSequence(si, false);
  if (!(q.c.flags & kStarted)) {
    q.c.waited += dt;
    if (q.c.waited < q.c.delay - kEps) return;
    // Time beyond the delay is not lost: with delay 1, waited 0.9 and dt 0.25, the first step
    // plays 0.15.
    dt = std::max(0.0f, q.c.waited - q.c.delay);
    q.c.waited = q.c.delay;
    if (!StartSequence(si)) return;
  }
  AdvanceSequence(si, dt, true);
}

void TweenManager::Impl::AdvanceSequence(std::uint32_t si, float dt, bool callbacks) {
  SequenceSlot& q = sequences[si];
  const TweenRef r = sequenceRef(si);
  q.c.pos += dt;
  // Each loop is rendered to its end before the next begins, so a long step skips no items. A
  // negative loop count never finishes.
  while (q.c.pos >= q.c.duration - kEps) {
    const float end = Map(q, q.c.duration, q.c.loop);
    Render(si, q.q, end, callbacks);
    if (!isAlive(r)) return;
    q.q = end;
    if (q.c.loops >= 0 && q.c.loop + 1 >= q.c.loops) return FinishSequence(si);
    q.c.pos = std::max(0.0f, q.c.pos - q.c.duration);
    ++q.c.loop;
    if (callbacks) Fire(q, Callback::StepComplete);
    // The callback may have killed, completed or paused the sequence; time left over then stays in
    // pos.
    if (!isAlive(r) || (q.c.flags & (kComplete | kPaused))) return;
    // Other loop types start over, so the children go back and the playhead returns to -1. Yoyo
    // keeps its playhead and runs back from there.
    if (q.c.loopType != LoopType::Yoyo) {
      RewindChildren(si);
      if (!isAlive(r)) return;
      q.q = -1;
    }
    // Without length, pos never falls below the loop condition, so an endless sequence would hang
    // here.
    if (q.c.duration <= kEps && q.c.loops < 0) break;
  }
  const float at = Map(q, q.c.pos, q.c.loop);
  Render(si, q.q, at, callbacks);
  if (!isAlive(r)) return;
  q.q = at;
  if (callbacks) Fire(q, Callback::Update);
}

void TweenManager::Impl::FinishSequence(std::uint32_t si) {
  SequenceSlot& q = sequences[si];
  const TweenRef r = sequenceRef(si);
  q.c.pos = q.c.duration;
  if (q.c.loops > 0) q.c.loop = q.c.loops - 1;
  // Set before the callbacks, so a CompleteSequence call from one of them returns at once.
  q.c.flags |= kComplete;
  Fire(q, Callback::Update);
  if (isAlive(r)) Fire(q, Callback::StepComplete);
  if (isAlive(r)) Fire(q, Callback::Complete);
  if (!isAlive(r)) return;
  // A nested sequence is kept even with auto-kill, because its parent may still play it backwards
  // or loop over it.
  if ((q.c.flags & kAutoKill) && !(q.c.flags & kOwned)) return KillSequence(si, false);
  WakeWaiters(q);
}

void TweenManager::Impl::CompleteSequence(std::uint32_t si) {
  SequenceSlot& q = sequences[si];
  if ((q.c.flags & kComplete) || q.c.loops < 0) return;
  const TweenRef r = sequenceRef(si);
  if (!(q.c.flags & kStarted)) {
    q.c.waited = q.c.delay;
    if (!StartSequence(si)) return;
  }
  // With 3 loops of duration 2, at loop 1 and pos 0.5, 3.5 seconds are left. The added kEps makes
  // up for rounding, so the last end is crossed.
  const float left = static_cast<float>(q.c.loops - q.c.loop) * q.c.duration - q.c.pos;
  AdvanceSequence(si, std::max(left, 0.0f) + kEps, false);
  if (isAlive(r) && !(sequences[si].c.flags & kComplete)) FinishSequence(si);
}

void TweenManager::Impl::KillSequence(std::uint32_t si, bool complete) {
  SequenceSlot& q = sequences[si];
  if (!(q.c.flags & kAlive)) return;
  Busy busy(*this);
  const TweenRef r = sequenceRef(si);
  if (complete && !(q.c.flags & kComplete) && q.c.loops >= 0) {
    CompleteSequence(si);
    // Completing may already have killed the sequence through auto-kill or a callback.
    if (!isAlive(r)) return;
  }
  Release(q.c, liveSequences, pendingSequences, si);
  for (const Item& it : q.items) {
    // Children are not completed here; they stay at the values they have reached.
    if (it.callback < 0) Kill(it.child, false);
  }
  Fire(sequences[si], Callback::Kill);
  WakeWaiters(sequences[si]);
}

void TweenManager::Impl::RewindSequence(std::uint32_t si, bool includeDelay, bool paused) {
  SequenceSlot& q = sequences[si];
  const TweenRef r = sequenceRef(si);
  if (q.c.flags & kStarted) RewindChildren(si);
  if (!isAlive(r)) return;
  q.c.pos = 0;
  q.c.loop = 0;
  q.q = -1;
  q.c.flags &= static_cast<std::uint16_t>(~(kComplete | kPaused));
  if (paused) q.c.flags |= kPaused;
  // With the delay, kStarted is cleared too, so the wait and the Start callback come again.
  // Without it, a sequence not yet started has its delay counted as served.
  if (includeDelay) {
    q.c.waited = 0;
    q.c.flags &= static_cast<std::uint16_t>(~kStarted);
  } else if (!(q.c.flags & kStarted)) {
    q.c.waited = q.c.delay;
  }
}

// ---- building --------------------------------------------------------------------------

bool TweenManager::Impl::Owns(std::uint32_t si, TweenRef child) {
  // True when `child` is `si` or one of its ancestors (adding it would make a loop).
  TweenRef at = sequenceRef(si);
  for (int guard = 0; guard < 64 && at.gen; ++guard) {
    if (at == child) return true;
    SequenceSlot* s = sequenceSlot(at);
    if (!s || !s->parent) return false;
    // `parent` holds the index plus one, so 0 can mean no parent.
    at = sequenceRef(s->parent - 1);
  }
  return false;
}

// Takes the child into the sequence; its span in seconds, or -1 when it cannot be added.
float TweenManager::Impl::Adopt(std::uint32_t si, TweenRef child) {
  Control* c = controlOf(child);
  Links* x = linksOf(child);
  if (!c || !x) {
    Log::Warning("Sequence: the tween to add is not active; nothing added");
    return -1;
  }
  if ((c->flags & kOwned) || (c->flags & kStarted) || (child.sequence && Owns(si, child))) {
    Log::Warning("Sequence: the tween to add has started or belongs to a sequence; nothing added");
    return -1;
  }
  // The span must be finite to place the item on the timeline.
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
  // Delay 0.5, duration 2 and 3 loops take up 6.5 seconds.
  return c->delay + c->duration * static_cast<float>(std::max(1, c->loops));
}

void TweenManager::Impl::AddItem(std::uint32_t si, Item it) {
  SequenceSlot& q = sequences[si];
  if (!q.items.empty() && it.start < q.items.back().start) q.sorted = false;
  q.items.push_back(std::move(it));
  q.lastStart = q.items.back().start;
  // The length only grows: an item that ends inside the timeline leaves it alone.
  q.c.duration = std::max(q.c.duration, q.items.back().start + q.items.back().span);
}

void TweenManager::Impl::Shift(SequenceSlot& q, float by) {
  for (Item& it : q.items) it.start += by;
  q.c.duration += by;
}

void TweenManager::Impl::Insert(TweenRef seq, float at, TweenRef child, bool prepend) {
  SequenceSlot* q = sequenceSlot(seq);
  if (!q) return;
  const float span = Adopt(seq.index, child);
  if (span < 0) return;
  Item it;
  it.span = span;
  it.child = child;
  if (prepend) {
    // Everything moves back to make room: prepending 1 second to a 3 second sequence makes it 4,
    // with the old items starting 1 later. The order holds, so no new sort is needed.
    Shift(*q, span);
    it.start = 0;
    q->items.insert(q->items.begin(), it);
    q->lastStart = 0;
    return;
  }
  it.start = NonNegative(at, "insert time");
  AddItem(seq.index, it);
}

void TweenManager::Impl::AddCallback(TweenRef seq, float at, std::function<void()> fn, bool prepend) {
  SequenceSlot* q = sequenceSlot(seq);
  if (!q || !fn) return;
  Item it;
  it.start = prepend ? 0 : NonNegative(at, "callback time");
  it.callback = static_cast<std::int32_t>(q->callbacks.size());
  q->callbacks.push_back(std::make_shared<const std::function<void()>>(std::move(fn)));
  // A callback has no length, so nothing is shifted; it goes ahead of the other items at 0.
  if (prepend) {
    q->items.insert(q->items.begin(), it);
    q->lastStart = 0;
  } else {
    AddItem(seq.index, it);
  }
}

} // namespace eng
