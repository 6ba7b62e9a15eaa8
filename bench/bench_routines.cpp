// Cost of the frame loop's routine machinery: waiting routines, starting and
// stopping routines, and a frame of components with an empty update.
#include <benchmark/benchmark.h>
#include <chrono>
#include <coroutine>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Host : eng::Component {};
struct Empty : eng::Component {
  void OnUpdate() override {}
};

eng::Routine CRTick(double period) {
  for (;;) co_await eng::WaitSeconds(period);
}

eng::Routine CRWaitFrame() { co_await eng::NextFrame(); }

using Clock = std::chrono::steady_clock;

// Nanoseconds per item: the loop's time / (iterations x items).
void PerItem(benchmark::State& state, Clock::time_point start, std::int64_t items) {
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  state.counters["ns_per_item"] = ns / static_cast<double>(state.iterations() * items);
}

// Every routine waits one second in a loop, started at staggered times, so a
// frame wakes about 1/60 of them: the cost per waiting routine per frame.
void BM_WaitSecondsRoutines(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine;
  auto* host = engine.scenes().CreateScene("Bench")->CreateObject("Host")->AddComponent<Host>();
  const auto count = state.range(0);
  for (std::int64_t i = 0; i < count; ++i) {
    host->StartRoutine(CRTick(1.0));
    if (i % (count / 60 + 1) == 0) engine.Frame(eng::Engine::kFixedStep);
  }
  const auto start = Clock::now();
  for (auto _ : state) engine.Frame(eng::Engine::kFixedStep);
  PerItem(state, start, count);
}
BENCHMARK(BM_WaitSecondsRoutines)->Arg(10000)->Arg(100000);

// The floor BM_WaitSecondsRoutines is held to: one bare resume of a
// coroutine straight from a vector, with no scheduler at all. A waiting
// routine may cost a frame at most twice what this costs an item.
struct BareCoroutine {
  struct promise_type {
    BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() const { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareTick() {
  for (;;) co_await std::suspend_always{};
}

void BM_BareResume(benchmark::State& state) {
  const auto count = state.range(0);
  std::vector<std::coroutine_handle<>> all;
  for (std::int64_t i = 0; i < count; ++i) all.push_back(BareTick().handle);
  const auto start = Clock::now();
  for (auto _ : state)
    for (auto h : all) h.resume();
  PerItem(state, start, count);
  for (auto h : all) h.destroy();
}
BENCHMARK(BM_BareResume)->Arg(10000)->Arg(100000);

void BM_RoutineCreateDestroy(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine;
  auto* host = engine.scenes().CreateScene("Bench")->CreateObject("Host")->AddComponent<Host>();
  // A frame every 1024 routines drops the stopped ones' stale wait entries,
  // as a running game does every frame.
  std::int64_t n = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    eng::RoutineHandle h = host->StartRoutine(CRWaitFrame());
    h.Stop();
    if ((++n & 1023) == 0) engine.Frame(eng::Engine::kFixedStep);
  }
  PerItem(state, start, 1);
}
BENCHMARK(BM_RoutineCreateDestroy);

void BM_EmptyUpdateFrame(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine;
  eng::Scene* scene = engine.scenes().CreateScene("Bench");
  for (std::int64_t i = 0; i < state.range(0); ++i) scene->CreateObject("O")->AddComponent<Empty>();
  engine.Frame(eng::Engine::kFixedStep);
  const auto start = Clock::now();
  for (auto _ : state) engine.Frame(eng::Engine::kFixedStep);
  PerItem(state, start, state.range(0));
}
BENCHMARK(BM_EmptyUpdateFrame)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
