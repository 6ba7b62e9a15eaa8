#pragma once
// The scheduler behind routines and tasks: one per engine, run by the frame
// loop. Waiting routines cost nothing per frame except those whose wait is a
// predicate: timers sit in two timer wheels (scaled and real time), so a frame
// only touches the routines that wake in it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/StdCompat.h"
#include "engine/routine/Routine.h"
#include "engine/routine/TimerWheel.h"

namespace eng {

struct FrameClock;

class Scheduler {
public:
  // Waits are measured on `clock`, the clock of the engine that owns this.
  explicit Scheduler(const FrameClock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The current engine's scheduler; starting a routine needs an engine.
  static Scheduler& Current();
  static Scheduler* TryCurrent(); // null when no engine exists

  // Runs the routine at once up to its first wait. `owner` may be null.
  RoutineHandle Start(Routine routine, Component* owner);
  // Starts a routine awaited by the one running now, under the same owner.
  RoutineHandle StartChild(Routine routine);
  bool IsRunning(RoutineId id) const;
  void Stop(RoutineId id);
  void StopOwned(Component* owner);
  void StopAll();
  // Resumes a routine suspended on WaitForSignal.
  void Wake(RoutineId id);
  std::size_t RunningCount() const { return live_; }
  // The routine being resumed right now, or an empty id.
  RoutineId CurrentId() const { return running_.empty() ? RoutineId{} : running_.back(); }
  Component* OwnerOf(RoutineId id) const;
  // The routine being resumed was stopped: it ends at its next suspension,
  // so none of its waits may be ready at once.
  bool CurrentStopping() const;

  // Frame phases.
  void RunDue();        // timers that are due, next-frame waits, predicates
  void RunEndOfFrame(); // routines waiting for the end of the frame

  // ---- used by the awaitables ----
  RoutineId Register(std::coroutine_handle<> h, detail::PromiseBase* promise, Component* owner);
  // Registers a routine or task made by the one running now: it takes that
  // one's owner, and is stopped with it if that one is being stopped.
  RoutineId RegisterChild(std::coroutine_handle<> h, detail::PromiseBase* promise);
  void Resume(RoutineId id);
  void WaitScaled(std::coroutine_handle<> h, double seconds);
  void WaitRealtime(std::coroutine_handle<> h, double seconds);
  void WaitNextFrame(std::coroutine_handle<> h);
  void WaitEndOfFrame(std::coroutine_handle<> h);
  void WaitPredicate(std::coroutine_handle<> h, std::function<bool()> pred, bool until);
  void WaitFor(RoutineId target, std::coroutine_handle<> h);
  void Finish(std::coroutine_handle<> h);

private:
  struct Slot {
    std::coroutine_handle<> h;
    detail::PromiseBase* promise = nullptr;
    std::uint32_t gen = 1;
    Component* owner = nullptr;
    std::uint32_t prevOwned = 0, nextOwned = 0; // intrusive list of the owner's routines
    bool stopRequested = false;
    std::vector<RoutineId> waiters;
  };
  struct Frame {
    RoutineId id;
    std::int64_t frame;
  };
  struct Predicate {
    RoutineId id;
    std::function<bool()> fn;
    bool until;
    std::int64_t frame;
  };

  RoutineId IdOf(std::coroutine_handle<> h) const;
  bool Live(RoutineId id) const;
  void Destroy(RoutineId id);
  void Unlink(std::uint32_t slot);
  void Release(std::uint32_t slot);
  void WakeWaiters(std::vector<RoutineId>&& waiters);
  void DrainReady();
  void RunTimers(TimerWheel& timers, double now, bool scaled);

  const FrameClock& clock_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  TimerWheel scaledTimers_, realTimers_;
  std::vector<Frame> nextFrame_, endOfFrame_;
  std::vector<Predicate> predicates_;
  std::vector<RoutineId> ready_;
  std::vector<RoutineId> running_;
  std::vector<Timer> dueScratch_;
  bool draining_ = false;
  int holdDrain_ = 0;
};

} // namespace eng
