// Cost of advancing float tweens one frame: ours against plain tweeny tweens.
//
// ns_per_item is nanoseconds per active tween per frame. Goals: ours at most
// 8 ns, and at most 0.6 x tweeny's in the same run.
#include <cstdint> // tweeny's full header needs it first

#include <tweeny/tweeny.h>

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace {

// Times the benchmark loop and reports nanoseconds per item per iteration.
class PerItemClock {
public:
  explicit PerItemClock(std::size_t items) : items_(items), start_(std::chrono::steady_clock::now()) {}
  void Report(benchmark::State& state) const {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count();
    const double steps = static_cast<double>(state.iterations()) * static_cast<double>(items_);
    state.counters["ns_per_item"] = steps > 0 ? ns / steps : 0;
  }

private:
  std::size_t items_;
  std::chrono::steady_clock::time_point start_;
};

// Each frame steps every tween once; the tweens loop (yoyo) so all stay active.
void BM_FloatTweens(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  const auto n = static_cast<std::size_t>(state.range(0));
  eng::Engine engine;
  eng::Tweens::SetCapacity(static_cast<int>(n), 100);
  std::vector<float> values(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f + static_cast<float>(i % 7))
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  engine.RunFrames(2); // past the frame they were made in, and started
  PerItemClock clock(n);
  for (auto _ : state) {
    engine.Frame(eng::Engine::kFixedStep);
    benchmark::DoNotOptimize(values.data());
  }
  clock.Report(state);
  if (eng::Tweens::Manager().activeTweens() != static_cast<int>(n)) state.SkipWithError("tweens ended early");
  eng::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_FloatTweens)->Arg(10000);

// The same work with tweeny's own tween objects, each written to its value.
void BM_TweenyStep(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int ms = 2000 + static_cast<int>(i % 7) * 1000;
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(ms).via(tweeny::easing::quadraticOut));
  }
  PerItemClock clock(n);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      tweeny::tween<float>& t = tweens[i];
      values[i] = t.step(16);
      if (t.progress() >= 1.0f) t.backward();
      else if (t.progress() <= 0.0f) t.forward();
    }
    benchmark::DoNotOptimize(values.data());
  }
  clock.Report(state);
}
BENCHMARK(BM_TweenyStep)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
