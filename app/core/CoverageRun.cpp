/*
 * Plays the stories once per seed in a fresh engine and turns the combined tallies into a report.
 * RunCoverage drives it all: PlayForCoverage calls PlaySeed for each seed with one shared
 * CoverageData, LoadStoryMaps then builds the graphs of the stories found, and CoverageReport
 * compares the two. Each seed gets its own save folder, so no seed starts from another's progress.
 */
#include "app/core/CoverageRun.h"

#include <fmt/format.h>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "app/core/AutoplayBot.h"
#include "app/core/CoverageRecorder.h"
#include "app/core/HeadlessDriver.h"
#include "app/core/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/story/StoryData.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A session ends when every story was played once, or when the recorder
// finds the game idle for long; the frame limit is only a last resort.
constexpr std::int64_t kFrameLimit = 60 * 60 * 60 * 4; // four hours of game
constexpr int kMostStories = 100000;                   // the bot plays on until the recorder ends the session

void PlaySeed(const CoverageOptions& options, unsigned seed, const fs::path& dataDir, CoverageData& data) {
  std::error_code ignored;
  // Clears what an earlier run left in this folder, which would otherwise be the starting save. A
  // folder that doesn't exist is no error.
  fs::remove_all(dataDir, ignored);
  eng::EngineConfig config;
  config.contentRoot = options.contentDir;
  config.waitForLoads = true;
  eng::Engine engine(config);
  PreparePlayerData(dataDir.string(), false, false);
  eng::Random::InitState(seed);
  if (!engine.scenes().LoadBuildList()) {
    eng::Log::Error(fmt::format("No playable content in '{}'", options.contentDir));
    // Returns before a recorder exists, so this seed adds nothing to the data.
    return;
  }
  engine.scenes().LoadSceneAsync(options.bootScene);
  // Declared after the engine and so destroyed before it; the recorder's destructor still needs
  // the engine to remove its hook.
  CoverageRecorder recorder(engine, data, options.stallSeconds);
  AutoplayBot bot(engine, kMostStories);
  HeadlessDriver(engine).Run(kFrameLimit);
  recorder.EndSession();
}

} // namespace

// "3..7" gives 3 and 7, and "5" gives 5 for both. Each part must be digits to its end and fit an
// unsigned, so "..5", "1..2..3" and "-1" are refused. "7..3" is refused as well, but by then both
// outputs have been written, so use them only on true.
bool ParseSeedRange(const std::string& text, unsigned& first, unsigned& last) {
  const auto dots = text.find("..");
  const std::string a = text.substr(0, dots);
  const std::string b = dots == std::string::npos ? a : text.substr(dots + 2);
  auto parse = [](const std::string& s, unsigned& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && error == std::errc() && end == s.data() + s.size();
  };
  return parse(a, first) && parse(b, last) && first <= last;
}

CoverageData PlayForCoverage(const CoverageOptions& options) {
  CoverageData data;
  data.firstSeed = options.firstSeed;
  data.lastSeed = options.lastSeed;
  std::error_code ignored;
  const fs::path base = options.dataDir.empty()
      ? fs::temp_directory_path(ignored) / fmt::format("streamer-coverage-{}", ::getpid())
      : fs::path(options.dataDir);
  const bool console = eng::Log::ConsoleEnabled();
  eng::Log::SetConsoleEnabled(false); // hundreds of runs: the report says what matters
  for (unsigned seed = options.firstSeed;; ++seed) {
    PlaySeed(options, seed, base / fmt::format("seed-{}", seed), data);
    // Leaves after the last seed instead of testing seed <= lastSeed, which would be true forever
    // if lastSeed were the largest unsigned value. The first seed must not be above the last.
    if (seed == options.lastSeed) break;
  }
  eng::Log::SetConsoleEnabled(console);
  // Only the temporary folder made for this process is deleted; a folder given by the caller keeps
  // its saves.
  if (options.dataDir.empty()) fs::remove_all(base, ignored);
  return data;
}

std::map<std::string, game::StoryMap> LoadStoryMaps(const std::string& contentDir, const CoverageData& data) {
  eng::EngineConfig config;
  config.contentRoot = contentDir;
  eng::Engine engine(config);
  std::map<std::string, game::StoryMap> graphs;
  // A story whose file can't be loaded gets no graph and is reported from its tallies alone.
  for (const auto& [id, story] : data.stories)
    if (auto asset = engine.assets().Load<game::StoryData>(story.file)) graphs.emplace(id, game::StoryMap::Of(*asset));
  return graphs;
}

int RunCoverage(const CoverageOptions& options, const std::string& reportFile) {
  const CoverageData data = PlayForCoverage(options);
  // The graphs are a temporary, which is enough because the constructor does all the comparing.
  // The data is only referenced and must stay alive while the report is in use.
  const CoverageReport report(data, options.contentDir, LoadStoryMaps(options.contentDir, data));
  std::cout << report.Text();
  std::ofstream out(reportFile, std::ios::binary | std::ios::trunc);
  out << report.Json();
  if (!out) {
    std::cerr << reportFile << ": error: cannot write the coverage report\n";
    return 1;
  }
  return report.HasDeadEnds() ? 1 : 0;
}

} // namespace app
