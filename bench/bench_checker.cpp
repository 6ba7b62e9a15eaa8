// Cost of checking one story file by its size: a chain of dialogs and
// action events, each answer and action firing the next. The checker's work
// must grow with the size alone (the time per event stays flat from 5,000
// to 200,000 events).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/story/StoryChecker.h"

namespace {

namespace fs = std::filesystem;

// Builds the story as JSON text, with dialogs at even numbers and actions at odd ones. Chain(3)
// gives dialog e0, whose answer fires action e1, which fires dialog e2; the last event gets no
// nextActions, so no link points past the end.
std::string Chain(int events) {
  eng::Json all = eng::Json::object();
  auto next = [](int i) { return eng::Json::array({{{"scriptable", "e" + std::to_string(i)}}}); };
  for (int i = 0; i < events; ++i) {
    eng::Json e;
    if (i % 2 == 0) {
      e = {{"type", "DialogEvent"}, {"dialogID", "d"}, {"texts", {"?"}}};
      e["responses"] = eng::Json::array({{{"index", 0}, {"texts", {"Go"}}, {"isPositive", true}}});
      if (i + 1 < events) e["responses"][0]["nextActions"] = next(i + 1);
    } else {
      e = {{"type", "ResultActionEvent"}};
      e["resultFunctions"] = eng::Json::array(
          {{{"functionToCall", "AddFollower"},
            {"parameters",
             eng::Json::array({{{"parameterName", "amount"}, {"description", "Int32"}, {"value", "1"}}})}}});
      if (i + 1 < events) e["nextActions"] = next(i + 1);
    }
    all["e" + std::to_string(i)] = std::move(e);
  }
  eng::Json doc = {{"type", "StoryData"}, {"storyID", "chain"}, {"storyName", "Chain"}, {"initialEvent", "e0"}};
  doc["events"] = std::move(all);
  return doc.dump(1);
}

void BM_CheckStoryBySize(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  // The process id keeps runs going on at the same time out of each other's folders.
  const auto dir = fs::temp_directory_path() / ("streamer_bench_checker_" + std::to_string(::getpid()));
  fs::create_directories(dir / "stories");
  const int events = static_cast<int>(state.range(0));
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the checker reads it.
  std::ofstream(dir / "stories" / "chain.json") << Chain(events);
  eng::EngineConfig config;
  config.contentRoot = dir.string();
  eng::Engine engine(config);
  std::size_t issues = 0;
  // Writing the story and building the engine stay outside the measured time; constructing the
  // checker is inside it.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game::StoryChecker checker(dir.string());
    issues = checker.CheckFile("stories/chain.json").size();
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  // Time per event over all iterations: one check of 40000 events in 400 ms is 400000 us / 40000 =
  // 10 us.
  state.counters["us_per_event"] = us / static_cast<double>(state.iterations() * static_cast<std::uint64_t>(events));
  state.counters["issues"] = static_cast<double>(issues);
  fs::remove_all(dir);
}
// One iteration per size, so each figure comes from a single check.
BENCHMARK(BM_CheckStoryBySize)->Arg(5000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
