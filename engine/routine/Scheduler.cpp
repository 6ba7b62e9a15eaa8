/*
 * Keeps each started coroutine in a numbered slot and resumes it when its wait ends. Register
 * fills a slot, Resume runs the coroutine until it suspends, and the Wait methods file its id in a
 * timer wheel, a frame list, the predicate list or another slot's waiters. RunDue and
 * RunEndOfFrame take ids from there and resume them. Finish and Destroy free the slot and queue
 * its waiters in ready_, which is drained only while running_, the stack of coroutines being
 * resumed, is empty. Ids left in those lists after a stop are skipped, because Live compares
 * generations.
 */
#include "engine/routine/Scheduler.h"

#include <fmt/format.h>
#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

Scheduler::Scheduler(const FrameClock& clock) : clock_(clock) { slots_.emplace_back(); } // slot 0 is "no routine"

Scheduler::~Scheduler() { StopAll(); }

Scheduler& Scheduler::Current() { return Engine::Current().scheduler(); }

Scheduler* Scheduler::TryCurrent() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->scheduler() : nullptr;
}

RoutineId Scheduler::Register(std::coroutine_handle<> h, detail::PromiseBase* promise, Component* owner) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.h = h;
  s.promise = promise;
  s.owner = owner;
  s.stopRequested = false;
  // New entries go in at the head of the owner's list, with slot 0 as its end mark, so StopOwned
  // meets the newest routine first.
  if (owner) {
    s.prevOwned = 0;
    s.nextOwned = owner->routineHead_;
    if (owner->routineHead_) slots_[owner->routineHead_].prevOwned = index;
    owner->routineHead_ = index;
  }
  ++live_;
  RoutineId id{index, s.gen};
  promise->id = id;
  return id;
}

RoutineId Scheduler::RegisterChild(std::coroutine_handle<> h, detail::PromiseBase* promise) {
  const RoutineId parent = CurrentId();
  const RoutineId id = Register(h, promise, OwnerOf(parent));
  // A stopped parent has already left its owner's list; its children go with it.
  slots_[id.slot].stopRequested = CurrentStopping();
  return id;
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
  if (!routine.Valid()) return {};
  auto h = routine.Release();
  RoutineId id = Register(h, &h.promise(), owner);
  Resume(id);
  return RoutineHandle(id);
}

RoutineHandle Scheduler::StartChild(Routine routine) {
  if (!routine.Valid()) return {};
  auto h = routine.Release();
  RoutineId id = RegisterChild(h, &h.promise());
  Resume(id);
  return RoutineHandle(id);
}

bool Scheduler::CurrentStopping() const { return !running_.empty() && slots_[running_.back().slot].stopRequested; }

// A freed slot has moved on to another generation: once slot 3 is released at generation 1 it
// holds 2, and an old id {3, 1} no longer matches.
bool Scheduler::Live(RoutineId id) const {
  return id.slot != 0 && id.slot < slots_.size() && slots_[id.slot].gen == id.gen && slots_[id.slot].h;
}

bool Scheduler::IsRunning(RoutineId id) const { return Live(id); }

Component* Scheduler::OwnerOf(RoutineId id) const { return Live(id) ? slots_[id.slot].owner : nullptr; }

RoutineId Scheduler::IdOf(std::coroutine_handle<> h) const { return detail::PromiseOf(h).id; }

void Scheduler::Resume(RoutineId id) {
  if (!Live(id)) return;
  if (slots_[id.slot].stopRequested) { // made by a routine that was being stopped: never runs
    Destroy(id);
    return;
  }
  running_.push_back(id);
  slots_[id.slot].h.resume(); // may start, finish or stop routines: no Slot& across this
  running_.pop_back();
  // Stop only marks a routine that is on the stack. By now it has suspended, so its frame can be
  // destroyed; if it finished inside resume, Live is already false.
  if (Live(id) && slots_[id.slot].stopRequested) Destroy(id);
  // Only the outermost Resume sees an empty stack, so a queued waiter never runs on top of another
  // routine.
  if (running_.empty()) DrainReady();
}

void Scheduler::Unlink(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.owner) return;
  if (s.prevOwned) slots_[s.prevOwned].nextOwned = s.nextOwned;
  else s.owner->routineHead_ = s.nextOwned;
  if (s.nextOwned) slots_[s.nextOwned].prevOwned = s.prevOwned;
  s.owner = nullptr;
  s.prevOwned = s.nextOwned = 0;
}

void Scheduler::Release(std::uint32_t index) {
  Slot& s = slots_[index];
  Unlink(index);
  s.h = {};
  s.promise = nullptr;
  s.stopRequested = false;
  ++s.gen;
  // On wrap-around generation 0 is passed over, keeping it for the empty id.
  if (s.gen == 0) s.gen = 1;
  free_.push_back(index);
  --live_;
}

void Scheduler::Finish(std::coroutine_handle<> h) {
  RoutineId id = IdOf(h);
  // The waiters are taken out before Release, since the slot can be handed to a new routine that
  // must not inherit them.
  auto waiters = std::move(slots_[id.slot].waiters);
  slots_[id.slot].waiters.clear();
  Release(id.slot);
  h.destroy(); // legal from the final awaiter: nothing touches the frame after this
  WakeWaiters(std::move(waiters));
}

void Scheduler::Destroy(RoutineId id) {
  if (!Live(id)) return;
  auto h = slots_[id.slot].h;
  auto waiters = std::move(slots_[id.slot].waiters);
  slots_[id.slot].waiters.clear();
  // The slot is released before the frame is destroyed: destructors of the frame's locals may call
  // back into the scheduler, and must find this id already dead.
  Release(id.slot);
  h.destroy();
  WakeWaiters(std::move(waiters));
}

void Scheduler::Stop(RoutineId id) {
  if (!Live(id)) return;
  if (std::find(running_.begin(), running_.end(), id) != running_.end()) {
    // It is on the stack right now: end it as soon as it suspends.
    slots_[id.slot].stopRequested = true;
    // Leaving the owner's list now lets the loop in StopOwned move on, and clears an owner pointer
    // that the routine may outlive.
    Unlink(id.slot);
    return;
  }
  Destroy(id);
  if (running_.empty()) DrainReady();
}

void Scheduler::StopOwned(Component* owner) {
  // Stopping one routine wakes those awaiting it; hold them until every
  // routine of this owner is gone, so none of them runs another step.
  ++holdDrain_;
  while (owner->routineHead_) {
    std::uint32_t index = owner->routineHead_;
    Stop(RoutineId{index, slots_[index].gen});
    if (owner->routineHead_ == index) Unlink(index); // defensive: never loop forever
  }
  // A count rather than a flag, so a nested StopOwned, reached from a destructor in a destroyed
  // frame, does not end the outer hold.
  --holdDrain_;
  if (running_.empty()) DrainReady();
}

void Scheduler::StopAll() {
  for (std::uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].h) Stop(RoutineId{i, slots_[i].gen});
}

void Scheduler::WakeWaiters(std::vector<RoutineId>&& waiters) {
  if (waiters.empty()) return;
  ready_.insert(ready_.end(), waiters.begin(), waiters.end());
  if (running_.empty()) DrainReady();
}

void Scheduler::Wake(RoutineId id) {
  if (!Live(id)) return;
  ready_.push_back(id);
  if (running_.empty()) DrainReady();
}

void Scheduler::DrainReady() {
  if (draining_ || holdDrain_ > 0) return;
  draining_ = true;
  // Walks by index because Resume can append to ready_ and move its storage; ids added on the way
  // are handled in this same pass.
  for (std::size_t i = 0; i < ready_.size(); ++i) Resume(ready_[i]);
  ready_.clear();
  draining_ = false;
}

void Scheduler::WaitScaled(std::coroutine_handle<> h, double seconds) {
  auto& p = detail::PromiseOf(h);
  const std::int64_t frame = clock_.frameCount;
  // A timer due at 1.0 that fires in a frame at 1.016 leaves a carry of 1.0, so a following
  // one-second wait ends at 2.0, not 2.016. In a later frame the carry no longer applies and the
  // clock is used.
  const double base = p.scaledCarryFrame == frame ? p.scaledCarry : clock_.time;
  scaledTimers_.Add({base + seconds, p.id, frame});
}

void Scheduler::WaitRealtime(std::coroutine_handle<> h, double seconds) {
  auto& p = detail::PromiseOf(h);
  const std::int64_t frame = clock_.frameCount;
  const double base = p.realCarryFrame == frame ? p.realCarry : clock_.unscaledTime;
  realTimers_.Add({base + seconds, p.id, frame});
}

void Scheduler::WaitNextFrame(std::coroutine_handle<> h) { nextFrame_.push_back({IdOf(h), clock_.frameCount}); }

void Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) { endOfFrame_.push_back({IdOf(h), clock_.frameCount}); }

void Scheduler::WaitPredicate(std::coroutine_handle<> h, std::function<bool()> pred, bool until) {
  predicates_.push_back({IdOf(h), std::move(pred), until, clock_.frameCount});
}

void Scheduler::WaitFor(RoutineId target, std::coroutine_handle<> h) {
  if (!Live(target)) {
    // A finished target has no waiters to join, so the caller is queued directly. It is resumed
    // after it has suspended, when the running stack empties.
    ready_.push_back(IdOf(h));
    return;
  }
  slots_[target.slot].waiters.push_back(IdOf(h));
}

void Scheduler::RunTimers(TimerWheel& timers, double now, bool scaled) {
  const std::int64_t frame = clock_.frameCount;
  // Resuming may arm new timers and reuse the scratch list: take it.
  std::vector<Timer> due;
  due.swap(dueScratch_);
  due.clear();
  timers.TakeDue(now, frame, due);
  for (const Timer& t : due) {
    // A routine resumed earlier in this loop may have stopped this one, so check before touching
    // its promise.
    if (!Live(t.id)) continue;
    auto* p = slots_[t.id.slot].promise;
    if (scaled) {
      p->scaledCarry = t.wake;
      p->scaledCarryFrame = frame;
    } else {
      p->realCarry = t.wake;
      p->realCarryFrame = frame;
    }
    Resume(t.id);
  }
  due.clear();
  dueScratch_.swap(due);
}

void Scheduler::RunDue() {
  const std::int64_t frame = clock_.frameCount;
  RunTimers(scaledTimers_, clock_.time, true);
  RunTimers(realTimers_, clock_.unscaledTime, false);

  if (!nextFrame_.empty()) {
    // The list is taken out because resumed routines add new waits to nextFrame_ while this loop
    // runs.
    auto list = std::move(nextFrame_);
    nextFrame_.clear();
    for (const Frame& f : list) {
      if (!Live(f.id)) continue;
      // An entry made in this frame, for example by a routine the timers above just resumed, is
      // kept for the next one.
      if (f.frame >= frame) nextFrame_.push_back(f);
      else Resume(f.id);
    }
  }

  if (!predicates_.empty()) {
    auto list = std::move(predicates_);
    predicates_.clear();
    for (auto& p : list) {
      if (!Live(p.id)) continue;
      // The frame test comes first, so a predicate is not called again in the frame that filed it.
      // After that, WaitUntil (until is true) ends when fn gives true, and WaitWhile when it gives
      // false.
      if (p.frame >= frame || p.fn() != p.until) {
        predicates_.push_back(std::move(p));
        continue;
      }
      Resume(p.id);
    }
  }
}

void Scheduler::RunEndOfFrame() {
  if (endOfFrame_.empty()) return;
  // A routine that waits for the end of the frame again lands in the emptied member list, and so
  // runs at the next call instead of looping here.
  auto list = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (const Frame& f : list) Resume(f.id);
}

// ---- promise and awaitables -------------------------------------------------

namespace detail {

PromiseBase& PromiseOf(std::coroutine_handle<> h) {
  // Every routine and task promise derives from PromiseBase first and adds
  // nothing, so the promise sits at the same place in every frame.
  return std::coroutine_handle<PromiseBase>::from_address(h.address()).promise();
}

void PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<> h) const noexcept {
  // Finish destroys the frame that holds this awaiter, so nothing may follow the call.
  Scheduler::Current().Finish(h);
}

void PromiseBase::unhandled_exception() const {
  // Rethrowing is how the active exception's type is found. Returning normally afterwards lets the
  // coroutine reach its final suspend, where Finish frees the slot and wakes the waiters.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Routine failed with an exception: {}", e.what()));
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
}

} // namespace detail

bool RoutineHandle::IsRunning() const {
  const Scheduler* s = Scheduler::TryCurrent();
  return s && s->IsRunning(id_);
}
void RoutineHandle::Stop() const {
  if (Scheduler* s = Scheduler::TryCurrent()) s->Stop(id_);
}
void RoutineHandle::await_suspend(std::coroutine_handle<> h) const { Scheduler::Current().WaitFor(id_, h); }

bool RoutineHandle::await_ready() const {
  const Scheduler* s = Scheduler::TryCurrent();
  // Without a scheduler there is nothing to wait on, so the await passes straight through. A
  // stopping routine is told "not ready" even for a finished target, because it can only be
  // destroyed once it suspends.
  return !s || (!s->IsRunning(id_) && !s->CurrentStopping());
}

// The child runs to its first wait before the awaiter is returned. If it finishes in that step,
// the parent normally continues without suspending.
Routine::Awaiter Routine::operator co_await() && { return Awaiter{Scheduler::Current().StartChild(std::move(*this))}; }

Task Task::promise_type::get_return_object() {
  auto h = std::coroutine_handle<promise_type>::from_promise(*this);
  // Registration happens here, before the initial suspend, because StartAtOnce needs the id
  // already stored in the promise.
  return Task(RoutineHandle(Scheduler::Current().RegisterChild(h, this)));
}

void Task::StartAtOnce::await_suspend(std::coroutine_handle<> h) const {
  // Resumed through the scheduler, so the first step is on the stack of
  // running routines: a stop from inside it waits for it to suspend.
  // The frame may be gone when this returns; nothing here touches it.
  Scheduler::Current().Resume(detail::PromiseOf(h).id);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const { Scheduler::Current().WaitScaled(h, seconds); }
void WaitSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Current().WaitRealtime(h, seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const { Scheduler::Current().WaitNextFrame(h); }
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const { Scheduler::Current().WaitEndOfFrame(h); }
bool WaitUntil::await_ready() const {
  const Scheduler* s = Scheduler::TryCurrent();
  // For a stopping routine the predicate is not even called, as what it refers to may have gone
  // with the owner.
  return !(s && s->CurrentStopping()) && pred();
}
bool WaitWhile::await_ready() const {
  const Scheduler* s = Scheduler::TryCurrent();
  return !(s && s->CurrentStopping()) && !pred();
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
  Scheduler::Current().WaitPredicate(h, std::move(pred), true);
}
void WaitWhile::await_suspend(std::coroutine_handle<> h) {
  Scheduler::Current().WaitPredicate(h, std::move(pred), false);
}
// arm may call Wake before it returns: the routine is still on the running stack, so Wake only
// queues it and the resume comes after the suspension.
void WaitForSignal::await_suspend(std::coroutine_handle<> h) { arm(detail::PromiseOf(h).id); }

Task Delay(int ms) {
  // Zero or negative ms skips the wait, so the task is complete when the call returns; 1500 waits
  // 1.5 seconds.
  if (ms > 0) co_await WaitSeconds(ms / 1000.0);
}

Task WhenAll(std::vector<Task> tasks) {
  // The tasks already run on their own, so awaiting them in turn lasts as long as the slowest, not
  // the sum. A task that was stopped counts as done, and an empty list completes at once.
  for (const Task& t : tasks) co_await t;
}

} // namespace eng
