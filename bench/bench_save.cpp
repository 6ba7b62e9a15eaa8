// What a save costs the frame that asks for it. Every game-state change
// saves; the write, flush and rename run on the save worker, so the main
// thread pays only for gathering the table and handing a copy over, however
// slow the disk. Here every flush takes 10 ms on a fake disk: a request must
// cost the main thread at most 0.2 ms, for a save the size of a real one
// (54 keys after three stories) and for one ten times that. ms_last_wait is
// what quitting then waits for: the write under way and the one newest
// table queued behind it, however many requests came.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameService.h"
#include "game/core/SaveService.h"

namespace {

namespace fs = std::filesystem;

// A disk whose every write takes `flush`: the bytes themselves go nowhere.
game::SaveWriter::Disk SlowDisk(std::chrono::milliseconds flush) {
  return [flush](const std::string&, std::span<const std::uint8_t>, bool, std::string&) {
    std::this_thread::sleep_for(flush);
    return true;
  };
}

// A save about as big as a long-played game's: `entries` keys of every kind.
void FillTable(game::SaveService& save, int entries) {
  for (int i = 0; i < entries; ++i) {
    const std::string key = "Pelno.Bench.Entry" + std::to_string(i);
    switch (i % 4) {
      case 0:
        save.Set(key, i);
        break;
      case 1:
        save.Set(key, i * 0.5);
        break;
      case 2:
        save.Set(key, i % 3 == 0);
        break;
      default:
        save.Set(key, "story-" + std::to_string(i));
        break;
    }
  }
}

void BM_SaveRequest(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  const auto dir = fs::temp_directory_path() / ("streamer_bench_save_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  game::SaveService::SetDataFolder(dir.string());
  {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    eng::Engine engine(config);
    eng::Scene* scene = engine.scenes().CreateScene("Bench");
    auto* save = scene->CreateObject("SaveService")->AddComponent<game::SaveService>();
    auto* game = scene->CreateObject("GameService")->AddComponent<game::GameService>();
    save->UseDisk(SlowDisk(std::chrono::milliseconds(10)));
    FillTable(*save, static_cast<int>(state.range(0)));
    save->Write();

    double mainSeconds = 0;
    int turn = 0;
    for (auto _ : state) {
      // One frame's worth: a state change (which saves) and the frame's
      // look at how earlier writes went.
      const auto start = std::chrono::steady_clock::now();
      game->SetCurrentGameState(turn++ % 2 == 0 ? game::GameState::Playing : game::GameState::Ready);
      engine.RunFrames(1);
      mainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_request"] = mainSeconds * 1000 / static_cast<double>(state.iterations());
    const auto drain = std::chrono::steady_clock::now();
    save->WaitForWrites();
    state.counters["ms_last_wait"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drain).count();
  }
  game::SaveService::SetDataFolder({});
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveRequest)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
