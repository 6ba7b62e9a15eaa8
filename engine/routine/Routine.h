#pragma once
// Timed routines and asynchronous tasks on C++20 coroutines.
//
// A `Routine` is a coroutine that has not started yet: a function returning
// Routine (the game names them CR...) builds one, and
// `component.StartRoutine(CRSomething(...))` hands it to the scheduler, which
// runs it at once up to its first wait and then resumes it once its wait is
// over. A Routine is move-only and owns its frame until it is started, so a
// routine can never be resumed by two owners. Once started it is reached only
// through a `RoutineHandle`: a small copyable id (slot + generation) that reads
// "not running" after the routine finished or was stopped, never dangling.
//
// A `Task` is a coroutine that starts at once when called (the command
// runner's commands and `Delay`); it is awaited or checked through its
// handle. `WhenAll` finishes when every task has. A task takes the owner of
// the routine or task that makes it (none when made outside any), so work a
// component started dies with the component, however deep it was handed on.
//
// Guarantees:
// - A routine or an owned task stops when its owner component is destroyed
//   or its object is deactivated, on StopRoutine/StopAllRoutines, or by its
//   handle's Stop(). Its frame (and every local in it) is destroyed then;
//   routines awaiting it resume, as they do when it finishes. When an owner
//   stops, all of its routines and tasks are gone before any of their
//   waiters resumes, so code after an await never finds its owner dead.
//   A routine stopped while it runs (it destroyed its own owner) goes on to
//   its next wait and ends there: that wait is never ready at once, and a
//   task or nested routine it makes on the way never runs.
// - A routine that throws logs an error and ends alone; nothing else stops.
// - A wait always lasts at least until the next frame, so `WaitSeconds(0)` in
//   a loop cannot spin.
// - A WaitSeconds that ends inside a frame hands the time it overshot to the
//   next WaitSeconds of the same routine, so a loop of one-second waits fires
//   every second on average at any frame rate.
// - Lambdas that are coroutines lose their captures at the first suspension:
//   pass values as parameters instead.
// - g++ 12 destroys a temporary awaiter twice (`co_await WaitUntil([ref] {...})`):
//   an awaiter holding anything with a destructor (a predicate capturing a
//   Ref or a shared_ptr) is declared as a local first and then awaited.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/StdCompat.h"

namespace eng {

class Component;
class Scheduler;

struct RoutineId {
  std::uint32_t slot = 0; // 0 means "no routine"
  std::uint32_t gen = 0;
  bool operator==(const RoutineId&) const = default;
};

// Copyable id of a started routine or task.
class RoutineHandle {
public:
  RoutineHandle() = default;
  explicit RoutineHandle(RoutineId id) : id_(id) {}

  bool IsRunning() const;
  void Stop() const;
  RoutineId Id() const { return id_; }
  explicit operator bool() const { return IsRunning(); }

  // co_await handle: resumes when the routine finishes or is stopped.
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const {}

private:
  RoutineId id_;
};

namespace detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

struct PromiseBase {
  static void* operator new(std::size_t size) { return AllocateFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

  RoutineId id;
  // Overshoot hand-over: the wake time of the timer that last resumed this
  // routine, valid during the frame it was resumed in.
  double scaledCarry = 0, realCarry = 0;
  std::int64_t scaledCarryFrame = -1, realCarryFrame = -1;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() const;
  void return_void() const {}
};

PromiseBase& PromiseOf(std::coroutine_handle<> h);

} // namespace detail

class Routine {
public:
  struct promise_type : detail::PromiseBase {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // co_await CRChild(): runs the child under the same owner and waits for it.
  struct Awaiter {
    RoutineHandle child;
    bool await_ready() const { return child.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) const { child.await_suspend(h); }
    void await_resume() const {}
  };
  Awaiter operator co_await() &&;

private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// A coroutine that starts running as soon as it is called.
class Task {
public:
  struct StartAtOnce {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
  };
  struct promise_type : detail::PromiseBase {
    Task get_return_object();
    StartAtOnce initial_suspend() const noexcept { return {}; }
  };

  Task() = default;
  explicit Task(RoutineHandle h) : handle_(h) {}

  bool IsCompleted() const { return !handle_.IsRunning(); }
  void Stop() const { handle_.Stop(); }
  RoutineHandle Handle() const { return handle_; }

  bool await_ready() const { return handle_.await_ready(); }
  void await_suspend(std::coroutine_handle<> h) const { handle_.await_suspend(h); }
  void await_resume() const {}

private:
  RoutineHandle handle_;
};

// ---- Awaitables -------------------------------------------------------------

struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds; // scaled game time
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const {}
};

struct WaitSecondsRealtime {
  explicit WaitSecondsRealtime(double s) : seconds(s) {}
  double seconds; // unscaled time
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const {}
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const {}
};

struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const {}
};

// Checked once per frame in the routine phase; ready at once when already true.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {}
};

// Suspends until someone calls the returned id's Scheduler::Wake: the bridge
// for callbacks (a tween completing, a load finishing).
struct WaitForSignal {
  explicit WaitForSignal(std::function<void(RoutineId)> arm) : arm(std::move(arm)) {}
  std::function<void(RoutineId)> arm;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {}
};

// A task that finishes after `ms` whole milliseconds of scaled game time.
Task Delay(int ms);
// A task that finishes when every given task has.
Task WhenAll(std::vector<Task> tasks);

} // namespace eng
