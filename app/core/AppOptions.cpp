#include "app/core/AppOptions.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "app/core/CoverageRun.h"

namespace app {

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out) {
  CLI::App cli{"streamer: a story game about a live streamer"};
  cli.add_flag("--headless", out.headless, "Run without a window, GPU or sound device");
  cli.add_flag("--autoplay", out.autoplay, "Let a bot play the stories end to end");
  cli.add_option("--stories", out.stories, "With --autoplay: stories to play before quitting")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--fail-minigames", out.failMiniGames,
               "With --autoplay: lose the mini-games on purpose (the bot wins them by default)");
  cli.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--content", out.contentDir, "Folder of the authored content");
  cli.add_option("--data-dir", out.dataDir, "Folder of the save file and other player data");
  cli.add_option("--screenshot", out.screenshot, "Render --frames frames, write the last one as PNG and exit");
  cli.add_option("--frame-stats", out.frameStats,
                 "Window runs: write each frame's number, ms of work and ms presented to FILE, one line a frame");
  cli.add_option("--seed", out.seed, "Seed of the random generator");
  cli.add_option("--scene", out.scene, "First scene to load instead of the boot scene");
  cli.add_option("--analytics-consent", out.analyticsConsent,
                 "Answer the consent question ahead: true records analytics, false does not");
  cli.add_option("--coverage", out.coverage,
                 "Play every story with random answers for every seed (headless), print what was never reached "
                 "and the dead ends, and write the report as JSON to this file");
  cli.add_option_function<std::string>(
         "--seeds",
         [&out](const std::string& range) {
           if (!ParseSeedRange(range, out.firstSeed, out.lastSeed))
             throw CLI::ValidationError("--seeds", "'" + range + "' is not a range A..B of seeds with A <= B");
         },
         "With --coverage: the seeds to play, A..B (default 1..10)")
      ->type_name("A..B");
  std::optional<bool> dev, watch;
  cli.add_flag("--dev,!--no-dev", dev,
               "The developer panel (F1): win, fail, skip or jump in the story, set the game's numbers, clear the "
               "save, test ads (default: on in a development build)");
  cli.add_flag("--watch,!--no-watch", watch,
               "Hot reload: check and swap in changed content while the game runs (default: on in a development "
               "build's window)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  out.dev = dev.value_or(IsDevelopmentBuild());
  out.watch = watch.value_or(IsDevelopmentBuild() && !out.headless);
  return std::nullopt;
}

bool IsDevelopmentBuild() {
#ifdef STREAMER_RELEASE_BUILD
  return false;
#else
  return true;
#endif
}

std::string FindContentDir(const std::string& requested) {
  namespace fs = std::filesystem;
  if (!requested.empty()) return requested;
  std::error_code ec;
  if (fs::is_regular_file("content/build.json", ec)) return "content";
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::is_regular_file(dir / "content" / "build.json", ec)) return (dir / "content").string();
  }
  return "content";
}

} // namespace app
