/*
 * Turns the command line into a filled AppOptions and finds the content folder. ParseCommandLine
 * binds options to fields of `out`, so a field whose option is absent keeps the default it came
 * with. Validators judge the raw text while CLI11 parses; what depends on several options or on
 * the build (developer tools, window size, Conflicts) is settled afterwards, from the finished
 * values. Mistakes found in either stage end in BadUsage, which prints to stderr and supplies the
 * exit code.
 */
#include "app/core/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "app/core/CoverageRun.h"

namespace app {
namespace {

// A whole number from `lowest` to `highest`; the message says which rule a
// value broke in the words of the option, never in the parser's.
CLI::Validator WholeNumber(long long lowest, long long highest) {
  // CLI11 takes an empty string as "accepted"; any other text becomes the error message.
  return CLI::Validator(
      [lowest, highest](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        const std::string range = highest == std::numeric_limits<long long>::max()
            ? "of at least " + std::to_string(lowest)
            : "from " + std::to_string(lowest) + " to " + std::to_string(highest);
        // from_chars stops at the first character that does not fit a number, so for "12x" `stop`
        // falls short of `end`. Digits too many for a long long are still read to their end, so
        // such a value passes on to the range rule below.
        if (text.empty() || stop != end || error == std::errc::invalid_argument)
          return "'" + text + "' is not a whole number";
        // The overflow test is needed beside the comparisons: from_chars leaves `value` at 0 when
        // the number does not fit, and 0 is within the range of --frames.
        if (error == std::errc::result_out_of_range || value < lowest || value > highest)
          return "must be a whole number " + range + ", not " + text;
        return {};
      },
      "", "WholeNumber");
}

CLI::Validator TrueOrFalse() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text == "true" || text == "false") return {};
        return "must be true or false, not '" + text + "'";
      },
      "", "TrueOrFalse");
}

// "WxH" (or "WXH"); false for anything else.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
  char x = 0, rest = 0;
  // The fourth conversion catches leftovers: "540x960" gives 3, "540x960p" gives 4 and "540x"
  // gives 2. %d accepts a sign, so "-5x100" passes here and is left to the side limits in
  // WindowSize.
  return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X');
}

// "WxH", each side from 64 to 16384 screen points.
CLI::Validator WindowSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int w = 0, h = 0;
        if (!ParseWindowSize(text, w, h))
          return "must be the width and height in screen points, as 540x960, not '" + text + "'";
        if (w < 64 || h < 64 || w > 16384 || h > 16384) return "each side must be from 64 to 16384, not " + text;
        return {};
      },
      "", "WindowSize");
}

// Rules between options, checked once every option is read.
std::string Conflicts(const AppOptions& o) {
  if (o.headless && !o.screenshot.empty())
    return "--screenshot draws the window's picture, so it cannot be combined with --headless";
  // The validator lets no side under 64 through, so a width above 0 means --window was given.
  if (o.headless && o.windowWidth > 0) return "--window sizes the window, so it cannot be combined with --headless";
  return {};
}

int BadUsage(const std::string& message) {
  std::fprintf(stderr, "streamer: %s\nRun 'streamer --help' to see the options.\n", message.c_str());
  return kExitBadUsage;
}

} // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out) {
  constexpr long long kMaxInt = std::numeric_limits<int>::max();
  CLI::App cli{"streamer: a story game about a live streamer"};
  cli.add_flag("--headless", out.headless, "Run without a window, GPU or sound device");
  cli.add_flag("--autoplay", out.autoplay,
               "Let a bot play the stories end to end (in a fresh folder unless --data-dir)");
  cli.add_flag("--verbose", out.verbose, "Print the game's information lines too");
  // Started by the game itself (RunWindowed.h), so not listed in the help.
  cli.add_flag("--warm-driver-cache", out.warmDriverCache)->group("");
  cli.add_option("--stories", out.stories, "With --autoplay: stories to play before quitting (default 3)")
      ->check(WholeNumber(1, 100000));
  cli.add_flag("--fail-minigames", out.failMiniGames,
               "With --autoplay: lose the mini-games on purpose (the bot wins them by default)");
  cli.add_option("--frames", out.frames, "Stop after N frames")->check(WholeNumber(0, kMaxInt));
  cli.add_option("--content", out.contentDir, "Folder of the authored content");
  cli.add_option("--data-dir", out.dataDir, "Folder of the save file and other player data");
  cli.add_option("--screenshot", out.screenshot, "Render --frames frames, write the last one as PNG and exit");
  cli.add_option("--frame-stats", out.frameStats,
                 "Window runs: write each frame's number, ms of work and ms presented to FILE, one line a frame");
  // One option fills two fields, so its text waits here and is split once parsing is over.
  std::string window;
  cli.add_option("--window", window, "Open the window at WxH screen points (default: the largest 9:16 that fits)")
      ->check(WindowSize());
  cli.add_option("--script", out.script, "Play the input steps of FILE (see docs/scripted-input.md)");
  cli.add_option("--seed", out.seed, "Seed of the random generator")
      ->check(WholeNumber(0, std::numeric_limits<unsigned>::max()));
  cli.add_option("--scene", out.scene, "First scene to load instead of the boot scene");
  // The check sees the text before CLI11 converts it, so other spellings CLI11 would take for a
  // bool, such as "yes" or "1", are refused.
  cli.add_option("--analytics-consent", out.analyticsConsent,
                 "Answer the consent question ahead: true records analytics, false does not")
      ->check(TrueOrFalse());
  cli.add_option("--coverage", out.coverage,
                 "Play every story with random answers for every seed (headless), print what was never reached "
                 "and the dead ends, and write the report as JSON to this file");
  // ValidationError is a ParseError, so a bad range leaves through the same catch below as a
  // failed validator.
  cli.add_option_function<std::string>(
         "--seeds",
         [&out](const std::string& range) {
           if (!ParseSeedRange(range, out.firstSeed, out.lastSeed))
             throw CLI::ValidationError("--seeds", "'" + range + "' is not a range A..B of seeds with A <= B");
         },
         "With --coverage: the seeds to play, A..B (default 1..10)")
      ->type_name("A..B");
  // Plain bools, and whether the flag was given at all: an unset flag takes
  // the build's default. (The parser reads a std::optional<bool> flag as a
  // counter and sets it to 0 up front, so it would never be unset.)
  bool dev = false, watch = false;
  // The option's pointer is kept so that its count can be read after parsing. "!--no-dev" is the
  // same flag with the value false, so it counts as given too.
  CLI::Option* devFlag =
      cli.add_flag("--dev,!--no-dev", dev,
                   "The developer panel (F1): win, fail, skip or jump in the story, set the game's numbers, clear the "
                   "save, test ads (default: on in a development build)");
  CLI::Option* watchFlag =
      cli.add_flag("--watch,!--no-watch", watch,
                   "Hot reload: check and swap in changed content while the game runs (default: on in a development "
                   "build's window)");
  // Order matters: both help exceptions derive from ParseError, so with that handler first --help
  // would be reported as bad usage.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    return BadUsage(e.what());
  }
  // With --no-dev the count is 1 and `dev` is false, so the panel stays off even in a development
  // build; with neither spelling the build decides.
  out.dev = devFlag->count() ? dev : IsDevelopmentBuild();
  // The conditional binds last: an explicit --watch holds even with --headless, while the default
  // needs both a development build and a window.
  out.watch = watchFlag->count() ? watch : IsDevelopmentBuild() && !out.headless;
  // The validator has already accepted this text, so the result needs no second test.
  if (!window.empty()) ParseWindowSize(window, out.windowWidth, out.windowHeight);
  // Must follow the window split, since Conflicts reads windowWidth.
  if (const std::string conflict = Conflicts(out); !conflict.empty()) return BadUsage(conflict);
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
  // A requested folder is returned as it is, without a look at whether it exists.
  if (!requested.empty()) return requested;
  std::error_code ec;
  // build.json marks a real content folder. The error_code overloads turn a failed lookup into
  // false instead of an exception.
  if (fs::is_regular_file("content/build.json", ec)) return "content";
  // This link is Linux's path to the running program; where it cannot be read, the search beside
  // the program is skipped.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the program's folder: for /a/b/bin/streamer it tries /a/b/bin/content,
    // /a/b/content and /a/content, and stops before the root. The nearest match wins.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::is_regular_file(dir / "content" / "build.json", ec)) return (dir / "content").string();
  }
  // Nothing was found, yet a name is returned, so a result does not prove that the folder exists.
  return "content";
}

} // namespace app
