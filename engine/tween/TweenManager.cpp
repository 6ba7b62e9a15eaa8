// The frame's update and the public calls: options, control and queries of
// one tween or sequence, building sequences, and calls by id or target.
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/EaseCurves.h"
#include "engine/tween/TweenManagerImpl.h"

namespace eng {
namespace {

// Current() writes these two as a pair and trusts the manager only while Engine::TryCurrent()
// still returns the same engine. The destructor clears them when the cached manager dies, so a
// later engine gets a fresh lookup.
TweenManager* cachedManager = nullptr;
Engine* cachedEngine = nullptr;

} // namespace

// ---- the frame's update ------------------------------------------------------------------

// One tween's step; the common case (a float inside a loop, no update
// callback, target alive) stays in this function.
void TweenManager::Impl::StepOne(TweenSlot& s, std::uint32_t i, float scaled, float unscaled) {
  const std::uint16_t f = s.c.flags;
  // One masked comparison rejects slots that are dead, paused, owned by a sequence or complete. A
  // tween born in this frame waits for the next update before its first step.
  if ((f & kStepMask) != kAlive || s.c.born == frame) return;
  const float dt = (f & kUnscaled) ? unscaled : scaled;
  // The first test holds unless the tween has started and has no update callback, so a pending
  // delay or an OnUpdate goes to StepTween, as does a target that has died.
  if ((f & (kStarted | kHasUpdate)) != kStarted || (s.life && !s.life->alive)) return StepTween(i, dt);
  if (dt <= 0) return;
  const float p = s.c.pos + dt;
  // The loop's end is left to StepTween, which gets the whole dt; s.c.pos must still be unwritten
  // here or the step would count twice. With duration 0.5, pos 0.49 and dt 0.016, p is 0.506, so
  // StepTween starts from 0.49.
  if (p >= s.c.duration - kEps) return StepTween(i, dt);
  s.c.pos = p;
  if (s.kind != ValueKind::Float || s.mode != TweenMode::To) {
    Apply(i);
    return;
  }
  const float t = p * s.inv;
  // Odd yoyo loops run the curve from its far end: in loop 1, t = 0.25 is eased as 0.75.
  const bool backwards = s.c.loopType == LoopType::Yoyo && (s.c.loop & 1);
  float e = detail::EaseCurve(s.c.ease, backwards ? 1.0f - t : t);
  // Each finished loop moves the value on by one whole from-to span. From 0 to 10 in loop 2, an
  // eased 0.5 becomes 2.5 and writes 25.
  if (s.c.loopType == LoopType::Incremental) e += static_cast<float>(s.c.loop);
  s.set(s.from[0] + (s.to[0] - s.from[0]) * e);
}

void TweenManager::Impl::Update(float scaled, float unscaled) {
  // Slots killed by setters or callbacks during the pass are only queued, and are freed when the
  // outermost Busy ends, so the slot being stepped stays valid.
  Busy busy(*this);
  frame = Frame();
  // The count is fixed before stepping, so slots added by callbacks lie outside this pass.
  const std::uint32_t n = tweens.size();
  // A throwing setter or callback ends its own tween only: the loop resumes after it.
  for (std::uint32_t i = 0; i < n;) {
    // The try surrounds the inner loop instead of each step, so it is entered again only after a
    // throw. Because i lives outside it and is not advanced by a throwing step, the handlers know
    // which tween to kill, and i++ resumes at the next one.
    try {
      while (i < n) {
        // Walk one block of slots by pointer: the slots are contiguous there.
        TweenSlot* block = &tweens[i];
        // This is the first index past the current block, capped at n. For i = 300, 300 | 255 is
        // 511, so the walk stops at 512; going further by pointer would leave the block's array.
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
  // Sequences step after all the tweens. One made by a tween's callback may fall within this
  // count, but the born test holds it back until the next frame.
  const std::uint32_t m = sequences.size();
  for (std::uint32_t i = 0; i < m; ++i) {
    SequenceSlot& q = sequences[i];
    if ((q.c.flags & kStepMask) != kAlive || q.c.born == frame) continue;
    const float dt = (q.c.flags & kUnscaled) ? unscaled : scaled;
    if (!Guarded("sequence step", [&] { StepSequence(i, dt); })) KillSequence(i, false);
  }
}

TweenManager::TweenManager(Engine& engine) : impl_(std::make_unique<Impl>(engine)), engine_(engine) {
  // The hook captures this, so the destructor has to remove it before the manager goes away.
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
  // The request is raised to at least 1 and to the number alive: asking for 10 with 40 alive gives
  // 40.
  impl_->tweenCapacity = std::max({1, tweens, impl_->liveTweens});
  impl_->sequenceCapacity = std::max({1, sequences, impl_->liveSequences});
  impl_->Reserve();
}

int TweenManager::tweenCapacity() const { return impl_->tweenCapacity; }
int TweenManager::sequenceCapacity() const { return impl_->sequenceCapacity; }
int TweenManager::activeTweens() const { return impl_->liveTweens; }
int TweenManager::activeSequences() const { return impl_->liveSequences; }

void TweenManager::Update(float scaledDelta, float unscaledDelta) { impl_->Update(scaledDelta, unscaledDelta); }

TweenRef TweenManager::Create(detail::TweenRecipe&& recipe) { return impl_->Create(std::move(recipe)); }
TweenRef TweenManager::CreateSequence() { return impl_->CreateSequence(); }

// ---- options ----------------------------------------------------------------------------

void TweenManager::SetEase(TweenRef r, Ease ease) {
  if (Control* c = impl_->controlOf(r)) c->ease = ease;
}

void TweenManager::SetDelay(TweenRef r, float seconds) {
  if (Control* c = impl_->controlOf(r)) c->delay = NonNegative(seconds, "delay");
}

void TweenManager::SetLoops(TweenRef r, int loops, LoopType type) {
  Control* c = impl_->controlOf(r);
  if (!c) return;
  if ((c->flags & kOwned) && loops < 0) {
    Log::Warning("Sequence: a tween that loops forever plays once inside a sequence");
    loops = 1;
  }
  // Any negative count means forever and is stored as -1, while 0 is raised to 1.
  c->loops = loops < 0 ? -1 : std::max(1, loops);
  c->loopType = type;
}

void TweenManager::SetId(TweenRef r, TweenId id) { impl_->SetId(r, std::move(id)); }

void TweenManager::SetTarget(TweenRef r, Ref<Object> target) { impl_->SetTarget(r, std::move(target)); }

void TweenManager::SetUnscaled(TweenRef r, bool unscaled) {
  if (Control* c = impl_->controlOf(r)) SetFlag(*c, kUnscaled, unscaled);
}

void TweenManager::SetAutoKill(TweenRef r, bool autoKill) {
  if (Control* c = impl_->controlOf(r)) SetFlag(*c, kAutoKill, autoKill);
}

void TweenManager::SetSpeedBased(TweenRef r, bool speedBased) {
  TweenSlot* t = impl_->tweenSlot(r);
  // Once the values are captured, duration holds seconds and no longer a speed, so a late change
  // is ignored.
  if (!t || (t->c.flags & kCaptured)) return;
  if (t->c.flags & kOwned) {
    Log::Warning("Sequence: a speed-based tween is timed by its number as a duration inside a sequence");
    return;
  }
  SetFlag(t->c, kSpeedBased, speedBased);
}

void TweenManager::SetRelative(TweenRef r, bool relative) {
  TweenSlot* t = impl_->tweenSlot(r);
  // The end value is already worked out after capture, so changing the flag then would have no
  // meaning.
  if (!t || (t->c.flags & kCaptured)) return;
  SetFlag(t->c, kRelative, relative);
}

void TweenManager::From(TweenRef r, bool relative) {
  TweenSlot* t = impl_->tweenSlot(r);
  if (!t) return;
  if (t->mode != TweenMode::To) {
    Log::Warning("Tween: From() applies to To tweens only");
    return;
  }
  if (impl_->TargetGone(*t)) return;
  Impl::Busy busy(*impl_);
  TweenDetails& x = impl_->tweenDetails[r.index];
  // Without a getter the current value is zero, or the identity rotation for a quaternion, whose w
  // is the fourth float.
  float cur[4] = {0, 0, 0, 1};
  if (x.get && !Guarded("getter", [&] { x.get(cur); })) return;
  // The getter is game code and may have killed this tween, so the reference is checked again
  // before the slot is written.
  if (!impl_->tweenSlot(r)) return;
  // With a current value of 2 and a given 5, relative plays from 7 to 2, otherwise from 5 to 2.
  if (relative) Add(t->kind, cur, x.arg, t->from);
  else std::copy(x.arg, x.arg + 4, t->from);
  std::copy(cur, cur + 4, t->to);
  // Marking the values captured makes later SetRelative and SetSpeedBased calls do nothing.
  // ResolveSpeed is handed only the slot, so from and to have to be filled in before it.
  t->c.flags |= kCaptured;
  impl_->ResolveSpeed(*t);
  if (!impl_->TargetGone(*t)) Guarded("setter", [&] { t->set(t->from); });
}

void TweenManager::SetFrom(TweenRef r, const float* value, bool applyNow) {
  TweenSlot* t = impl_->tweenSlot(r);
  if (!t) return;
  if (t->mode != TweenMode::To) {
    Log::Warning("Tween: a start value applies to To tweens only");
    return;
  }
  Impl::Busy busy(*impl_);
  TweenDetails& x = impl_->tweenDetails[r.index];
  // Four floats are read whatever the value's kind, so the caller must pass a full array of four.
  std::copy(value, value + 4, t->from);
  // A relative end is measured from the new start: value 2 and given end 5 finish at 7. Otherwise
  // the given end is used as it stands, unless the values were captured earlier, as by From(), in
  // which case the existing end is kept.
  if (t->c.flags & kRelative) Add(t->kind, value, x.arg, t->to);
  else if (!(t->c.flags & kCaptured)) std::copy(x.arg, x.arg + 4, t->to);
  impl_->ResolveSpeed(*t);
  t->c.flags |= kCaptured;
  if (applyNow && !impl_->TargetGone(*t)) Guarded("setter", [&] { t->set(t->from); });
}

void TweenManager::SetCallback(TweenRef r, Callback which, std::function<void()> fn) {
  Links* x = impl_->linksOf(r);
  if (!x) return;
  auto& slot = x->on[static_cast<int>(which)];
  // An empty function stores null, which removes the callback.
  slot = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
  // The flag mirrors the update callback so that StepOne can choose its path without reading the
  // links.
  if (which == Callback::Update) SetFlag(*impl_->controlOf(r), kHasUpdate, slot != nullptr);
}

// ---- control ------------------------------------------------------------------------------

// The playback state of a top-level tween or sequence to control; null when
// the reference is stale, or (with a warning) when a sequence plays the tween.
Control* TweenManager::Impl::controllable(TweenRef r, const char* what) {
  Control* c = controlOf(r);
  if (c && (c->flags & kOwned)) {
    Log::Warning(fmt::format("Tween: {} of a tween inside a sequence is ignored; control the sequence", what));
    return nullptr;
  }
  return c;
}

void TweenManager::Kill(TweenRef r, bool complete) {
  if (impl_->controllable(r, "Kill")) impl_->Kill(r, complete);
}

void TweenManager::Complete(TweenRef r) {
  if (impl_->controllable(r, "Complete")) impl_->Complete(r);
}

void TweenManager::Restart(TweenRef r, bool includeDelay) {
  if (impl_->controllable(r, "Restart")) impl_->Rewind(r, includeDelay, false);
}

void TweenManager::Rewind(TweenRef r) {
  if (impl_->controllable(r, "Rewind")) impl_->Rewind(r, true, true);
}

void TweenManager::SetPaused(TweenRef r, bool paused) {
  if (Control* c = impl_->controllable(r, paused ? "Pause" : "Play")) SetFlag(*c, kPaused, paused);
}

void TweenManager::Goto(TweenRef r, float seconds, bool play) {
  Control* c = impl_->controllable(r, "Goto");
  if (!c) return;
  Impl::Busy busy(*impl_);
  // The target time is capped at the end of the last loop: 2 seconds by 3 loops turns a request
  // for 10 into 6. An endless tween has no cap.
  const float total = c->loops < 0 ? seconds : std::min(seconds, c->duration * static_cast<float>(c->loops));
  // Rewinding first makes the advance below count from the start instead of the present position.
  // It may run game code that kills the tween, hence the check that follows.
  impl_->Rewind(r, false, false);
  if (!impl_->isAlive(r)) return;
  if (!(c->flags & kStarted) && !impl_->Start(r)) return;
  // Negative times are raised to 0, and the sequence is told not to run its timeline callbacks for
  // the jump.
  if (r.sequence) impl_->AdvanceSequence(r.index, std::max(0.0f, total), false);
  else impl_->AdvanceTween(r.index, std::max(0.0f, total));
  // The advance may have completed and killed the tween, so its state is looked up afresh before
  // pausing.
  if (Control* after = impl_->controlOf(r); after && !play) after->flags |= kPaused;
}

bool TweenManager::IsActive(TweenRef r) const { return impl_->controlOf(r) != nullptr; }

bool TweenManager::IsPlaying(TweenRef r) const {
  const Control* c = impl_->controlOf(r);
  // A tween still waiting out its delay counts as playing.
  return c && !(c->flags & (kPaused | kComplete));
}

bool TweenManager::IsComplete(TweenRef r) const {
  const Control* c = impl_->controlOf(r);
  return c && (c->flags & kComplete);
}

bool TweenManager::IsInSequence(TweenRef r) const {
  const Control* c = impl_->controlOf(r);
  return c && (c->flags & kOwned);
}

float TweenManager::Duration(TweenRef r, bool includeLoops) const {
  const Control* c = impl_->controlOf(r);
  if (!c) return 0;
  if (!includeLoops) return c->duration;
  return c->loops < 0 ? -1.0f : c->duration * static_cast<float>(c->loops);
}

float TweenManager::Elapsed(TweenRef r, bool includeLoops) const {
  const Control* c = impl_->controlOf(r);
  // Time spent in the delay is not counted. In loop 1 of a 2 second tween at pos 0.5, the result
  // is 2.5 with loops and 0.5 without.
  if (!c || !(c->flags & kStarted)) return 0;
  return includeLoops ? c->duration * static_cast<float>(c->loop) + c->pos : c->pos;
}

int TweenManager::CompletedLoops(TweenRef r) const {
  const Control* c = impl_->controlOf(r);
  if (!c) return 0;
  // Completion adds the final loop: a loop count of 2 with kComplete set reads as 3.
  return c->loop + ((c->flags & kComplete) ? 1 : 0);
}

TweenId TweenManager::Id(TweenRef r) const {
  const Links* x = impl_->linksOf(r);
  return x ? x->id : TweenId();
}

void TweenManager::AddWaiter(TweenRef r, RoutineId routine) {
  Links* x = impl_->linksOf(r);
  const Control* c = impl_->controlOf(r);
  // A completed tween kept alive by auto-kill off is woken for here too, since its completion has
  // already passed and the routine could otherwise wait indefinitely.
  if (!x || !c || (c->flags & kComplete)) {
    impl_->engine.scheduler().Wake(routine); // nothing left to wait for
    return;
  }
  x->waiters.push_back(routine);
}

// ---- sequences --------------------------------------------------------------------------

void TweenManager::Append(TweenRef seq, TweenRef child) {
  if (SequenceSlot* q = impl_->sequenceSlot(seq)) impl_->Insert(seq, q->c.duration, child, false);
}

void TweenManager::Prepend(TweenRef seq, TweenRef child) { impl_->Insert(seq, 0, child, true); }

void TweenManager::Join(TweenRef seq, TweenRef child) {
  // Join reuses the start of the last added item, so it overlaps that item instead of following
  // it.
  if (SequenceSlot* q = impl_->sequenceSlot(seq)) impl_->Insert(seq, q->lastStart, child, false);
}

void TweenManager::Insert(TweenRef seq, float at, TweenRef child) { impl_->Insert(seq, at, child, false); }

void TweenManager::AppendInterval(TweenRef seq, float seconds) {
  SequenceSlot* q = impl_->sequenceSlot(seq);
  if (!q) return;
  // The interval counts as the last item. With an end at 2, adding 1 second puts a following Join
  // at 2 and a following Append at 3.
  q->lastStart = q->c.duration;
  q->c.duration += NonNegative(seconds, "interval");
}

void TweenManager::PrependInterval(TweenRef seq, float seconds) {
  if (SequenceSlot* q = impl_->sequenceSlot(seq)) {
    impl_->Shift(*q, NonNegative(seconds, "interval"));
    // A following Join starts at 0, alongside the new gap.
    q->lastStart = 0;
  }
}

void TweenManager::InsertCallback(TweenRef seq, float at, std::function<void()> fn) {
  impl_->AddCallback(seq, at, std::move(fn), false);
}

void TweenManager::AppendCallback(TweenRef seq, std::function<void()> fn) {
  // The end is read now, so the callback keeps this time when later Append calls extend the
  // sequence.
  if (SequenceSlot* q = impl_->sequenceSlot(seq)) impl_->AddCallback(seq, q->c.duration, std::move(fn), false);
}

void TweenManager::PrependCallback(TweenRef seq, std::function<void()> fn) {
  impl_->AddCallback(seq, 0, std::move(fn), true);
}

// ---- by id or target ----------------------------------------------------------------------

int TweenManager::ForEach(const Match& match, const std::function<void(TweenRef)>& op) {
  return impl_->ForEachTopLevel(match, op);
}

} // namespace eng
