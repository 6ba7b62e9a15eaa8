#pragma once
// The streamer program's command line.
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;      // no window, GPU or sound device; fixed 1/60 s steps as fast as the CPU allows
  bool autoplay = false;      // a bot presses go-live, answers dialogs and confirms pop-ups
  bool verbose = false;       // print the game's information lines too (else warnings, errors and summaries)
  int stories = 3;            // with --autoplay: stories to play before quitting [1..100000]
  bool failMiniGames = false; // with --autoplay: the bot loses the mini-games instead of winning them
  int frames = 0;             // stop after this many frames; 0 = until the game quits (headless: a safety limit)
  std::string contentDir;     // authored content; found beside the program when empty
  std::string dataDir;        // the player's save folder; the per-user folder when empty
  std::string screenshot;     // render `frames` frames, write the last as PNG, exit
  std::string frameStats;     // window runs: each frame's times go to this file
  int windowWidth = 0;        // --window WxH: the window's size in screen points; 0 = the largest 9:16 that fits
  int windowHeight = 0;
  std::string script;                    // a file of input steps to play (docs/scripted-input.md)
  std::optional<unsigned> seed;          // seeds the global random generator
  std::string scene;                     // first scene to load instead of the boot scene
  std::optional<bool> analyticsConsent;  // answers the first-run consent question ahead
  std::string coverage;                  // play every story for every seed, print the coverage, write it as JSON here
  unsigned firstSeed = 1, lastSeed = 10; // --seeds A..B: the coverage run's seeds, both ends included
  // Developer tools, on by default in a development build (not STREAMER_RELEASE_BUILD):
  bool dev = false;             // the developer panel, F1 in the window
  bool watch = false;           // hot reload of changed content (the window; headless only when asked)
  bool warmDriverCache = false; // the game's own helper process: the renderer's warm-up in a hidden window, then exit
};

// True unless the program was built for players (-DSTREAMER_RELEASE_BUILD=ON).
bool IsDevelopmentBuild();

// Exit codes of the program besides 0.
inline constexpr int kExitFailed = 1;   // the run went wrong (no content, a scene that does not load, no save)
inline constexpr int kExitBadUsage = 2; // the command line asks for something the program cannot do

// Parses argv. On --help prints the options and returns 0; on a mistake
// prints one line saying what is wrong ("streamer: --frames: ...") and
// returns kExitBadUsage; otherwise returns nothing and fills `out`.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

// The content folder: `--content`, else ./content, else beside the program (<exe>/../../content).
std::string FindContentDir(const std::string& requested);

} // namespace app
