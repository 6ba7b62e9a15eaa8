// What the number of stories costs the start of the game. A generated copy
// of the content lists the shipped stories and N copies of one of them; the
// game boots it as a window run does (loads spread over frames) and the run
// records its slowest frame and how much resident memory the boot took.
// Every boot runs in a child process of its own, so the memory one leaves
// behind does not hide the next one's.
//
// Goals: no frame over 33 ms with 10,000 stories, and resident memory
// growing by at most 5 MB per 1,000 stories (mb_per_1000_stories, against a
// boot of the shipped stories alone).
//
// story_frame_ms is the slowest frame from the one that starts the game
// scene's level service to the one that opens the meta scene: the frames in
// which the current story is read, parsed and built. BM_BootPastFirstPass
// boots a player whose story index is past the first pass, so the choice
// reads which of the N stories repeat. BM_SecondBootInProcess boots the
// shipped game twice in one child, as clearing the save from the developer
// panel does: the second boot's figures should be the first one's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "game/core/SaveService.h"
#include "game/levels/LevelService.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxBootFrames = 1200;    // twenty seconds at most
constexpr int kFramesAfterLevels = 120; // two seconds past the game scene's level service

// A copy of the shipped content whose default setup also lists `extra`
// copies of the first story, each under an id of its own.
fs::path GenerateContent(const fs::path& dir, int extra) {
  const fs::path content = dir / "content";
  fs::remove_all(content);
  fs::create_directories(dir);
  fs::copy(fs::path(STREAMER_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  const fs::path setupPath = content / "story_setups" / "default.json";
  eng::Json setup = eng::Json::parse(std::ifstream(setupPath));
  const std::string first = setup["stories"][0].get<std::string>();
  eng::Json story = eng::Json::parse(std::ifstream(content / first));
  fs::create_directories(content / "stories" / "generated");
  for (int i = 0; i < extra; ++i) {
    const std::string name = "stories/generated/story_" + std::to_string(i) + ".json";
    story["storyID"] = "generated_" + std::to_string(i);
    story["storyName"] = "Generated " + std::to_string(i);
    std::ofstream(content / name) << story.dump(1);
    setup["stories"].push_back(name);
  }
  std::ofstream(setupPath) << setup.dump(2);
  return content;
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

struct Boot {
  double worstFrameMs = 0;
  double storyFrameMs = 0; // from the level service's start to the meta scene
  double storyWaitMs = 0;  // how long the story took to be there, behind the loading panel
  double residentMb = 0;   // grown from before the engine to the end of the boot
  int storiesListed = 0;
  int framesToMeta = 0; // 60 Hz frames until the meta scene is open
};

// A save whose story index is `storyIndex` (past the first pass when it is
// at least the number of stories); none for 0.
void WriteSave(const fs::path& data, int storyIndex) {
  fs::remove_all(data);
  if (storyIndex == 0) return;
  fs::create_directories(data);
  std::ofstream(data / "Save.dat") << eng::Json{
      {"Pelno.LevelService.CurrentStoryIndex", {{"int", storyIndex}}},
      {"Pelno.GameService.ChracterSelected", {{"bool", true}}},
  }.dump();
}

Boot BootOnce(const fs::path& content, const fs::path& data, int storyIndex) {
  Boot boot;
  WriteSave(data, storyIndex);
  const long before = ResidentBytes();
  {
    eng::Log::SetConsoleEnabled(false);
    game::SaveService::SetDataFolder(data.string());
    eng::EngineConfig config;
    config.contentRoot = content.string();
    eng::Engine engine(config);
    engine.scenes().LoadBuildList();
    engine.scenes().LoadSceneAsync("scenes/PelnoMainScene.json");
    // Frames at 60 Hz, as a window shows them, so the loads off the main
    // thread take the time they take in play; a frame's cost is its work.
    const auto tick = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    game::LevelService* levels = nullptr;
    bool metaOpen = false, storyThere = false;
    std::chrono::steady_clock::time_point levelsStart;
    for (int frame = 0, after = 0; frame < kMaxBootFrames && after < kFramesAfterLevels; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      engine.RunFrames(1);
      const auto end = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(end - start).count();
      boot.worstFrameMs = std::max(boot.worstFrameMs, ms);
      if (!levels && (levels = engine.scenes().FindObjectOfType<game::LevelService>())) levelsStart = start;
      if (levels && !storyThere && !levels->IsPreparingStory()) {
        storyThere = true;
        boot.storyWaitMs = std::chrono::duration<double, std::milli>(end - levelsStart).count();
      }
      if (levels && !metaOpen) boot.storyFrameMs = std::max(boot.storyFrameMs, ms);
      metaOpen = metaOpen || engine.scenes().IsOpen("scenes/Meta.json");
      if (metaOpen) ++after;
      else boot.framesToMeta = frame + 1;
      next = std::max(next + tick, end);
      std::this_thread::sleep_until(next);
    }
    boot.residentMb = static_cast<double>(ResidentBytes() - before) / (1024.0 * 1024.0);
    if (levels)
      if (const game::StorySetup* setup = levels->CurrentStorySetup())
        boot.storiesListed = static_cast<int>(setup->Stories().size());
  }
  return boot;
}

// `boots` boots one after another in a child process (a developer's
// "clear the save" starts the game again in the same process); their
// figures come back through a pipe.
template <std::size_t N>
std::array<Boot, N> BootsInChild(const fs::path& content, const fs::path& data, int storyIndex = 0) {
  std::array<Boot, N> boots{};
  int fds[2];
  if (::pipe(fds) != 0) return boots;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    for (Boot& boot : boots) boot = BootOnce(content, data, storyIndex);
    const bool sent = ::write(fds[1], boots.data(), sizeof boots) == static_cast<ssize_t>(sizeof boots);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  if (child < 0 || ::read(fds[0], boots.data(), sizeof boots) != static_cast<ssize_t>(sizeof boots)) boots = {};
  ::close(fds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return boots;
}

Boot BootInChild(const fs::path& content, const fs::path& data, int storyIndex = 0) {
  return BootsInChild<1>(content, data, storyIndex)[0];
}

void BM_BootWithStories(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  const auto dir = fs::temp_directory_path() / ("streamer_bench_stories_" + std::to_string(::getpid()));
  Boot shipped, many;
  for (auto _ : state) {
    shipped = BootInChild(GenerateContent(dir, 0), dir / "data_shipped");
    many = BootInChild(GenerateContent(dir, extra), dir / "data_many");
  }
  fs::remove_all(dir);
  if (many.storiesListed < extra) state.SkipWithError("the generated setup did not load");
  state.counters["worst_frame_ms"] = many.worstFrameMs;
  state.counters["story_frame_ms"] = many.storyFrameMs;
  state.counters["shipped_worst_frame_ms"] = shipped.worstFrameMs;
  state.counters["stories"] = many.storiesListed;
  state.counters["mb_per_1000_stories"] = (many.residentMb - shipped.residentMb) * 1000.0 / extra;
}
BENCHMARK(BM_BootWithStories)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BootPastFirstPass(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  const auto dir = fs::temp_directory_path() / ("streamer_bench_past_" + std::to_string(::getpid()));
  Boot boot;
  for (auto _ : state) boot = BootInChild(GenerateContent(dir, extra), dir / "data", extra + 100);
  fs::remove_all(dir);
  if (boot.storiesListed < extra) state.SkipWithError("the generated setup did not load");
  state.counters["worst_frame_ms"] = boot.worstFrameMs;
  state.counters["story_frame_ms"] = boot.storyFrameMs;
  state.counters["story_wait_ms"] = boot.storyWaitMs;
  state.counters["stories"] = boot.storiesListed;
}
BENCHMARK(BM_BootPastFirstPass)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A second boot in the same process takes as long as the first: nothing the
// first one left (threads, caches, clocks) holds it up.
void BM_SecondBootInProcess(benchmark::State& state) {
  const auto dir = fs::temp_directory_path() / ("streamer_bench_again_" + std::to_string(::getpid()));
  std::array<Boot, 2> boots{};
  for (auto _ : state) boots = BootsInChild<2>(GenerateContent(dir, 0), dir / "data", 1);
  fs::remove_all(dir);
  if (boots[1].storiesListed == 0) state.SkipWithError("the second boot did not reach the game scene");
  state.counters["first_frames_to_meta"] = boots[0].framesToMeta;
  state.counters["second_frames_to_meta"] = boots[1].framesToMeta;
  state.counters["first_story_wait_ms"] = boots[0].storyWaitMs;
  state.counters["second_story_wait_ms"] = boots[1].storyWaitMs;
  state.counters["second_worst_frame_ms"] = boots[1].worstFrameMs;
}
BENCHMARK(BM_SecondBootInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
