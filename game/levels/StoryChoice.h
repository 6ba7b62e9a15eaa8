#pragma once
// Which story of a setup a story index plays.
//
// The first pass plays every story in list order. After it only repeatable
// stories come back, in cycles: each cycle of r indexes plays each of the r
// repeatable stories once, the earlier half of them (in list order) before
// the later half, shuffled by a seed made from the cycle number, so an index
// always gives the same story across sessions. The shuffle seeds the global
// generator and restores its state afterwards.
//
// When an update adds stories to the setup, a player past the old stories
// (index at or beyond the old count) plays the new ones next, in order; a
// player still in the first pass plays straight on.
#include <vector>

namespace game {

// The four saved numbers the choice reads and updates.
struct StoryProgress {
  int currentStoryIndex = 0;
  int previousStoryCount = 0; ///< story count when last recorded
  int storyIndexWhenUpdateStarted = 0;
  bool isUpdateInProgress = false;
};

class StoryChoice {
public:
  // The position in the setup of the story to play, or -1 when the setup is
  // empty. `canRepeat` has one entry per story of the setup.
  static int Choose(StoryProgress& progress, const std::vector<bool>& canRepeat);
};

} // namespace game
