#pragma once
// The coverage run (`streamer --headless --autoplay --coverage FILE --seeds
// A..B`): for every seed a fresh game with a fresh save, started through the
// boot scene as the program starts it, in which the autoplay bot plays every
// story of the active setup once, in list order, with the seed's random
// answers; a CoverageRecorder tallies what the runs reached. Then the report
// (Coverage.h) is printed line by line and written as JSON to FILE.
#include <map>
#include <string>

#include "app/core/Coverage.h"
#include "game/story/StoryMap.h"

namespace app {

struct CoverageOptions {
  std::string contentDir; ///< the content folder to play
  unsigned firstSeed = 1; ///< seeds played, both ends included
  unsigned lastSeed = 10;
  double stallSeconds = 180; ///< game seconds without progress before a run counts as stuck [> 0]
  std::string dataDir;       ///< every seed's save folder goes below it; a temporary folder when empty
  std::string bootScene = "scenes/PelnoMainScene.json";
};

CoverageData PlayForCoverage(const CoverageOptions& options);
// The graph of every story the data names, loaded as the game loads it.
std::map<std::string, game::StoryMap> LoadStoryMaps(const std::string& contentDir, const CoverageData& data);
// Plays, prints the report, writes its JSON to `reportFile`. Exit code 1
// when there is a dead end or the report cannot be written, else 0.
int RunCoverage(const CoverageOptions& options, const std::string& reportFile);

// "A..B" (or one seed "A") into `first` and `last`; false when it is not that.
bool ParseSeedRange(const std::string& text, unsigned& first, unsigned& last);

} // namespace app
