/*
 * Add and Reset update the fields before raising their event, so listeners read the new values.
 */
#include "game/core/ScoreService.h"

#include <algorithm>

namespace game {

ENG_REFLECT(ScoreService, eng::Component) {}

void ScoreService::Add(int amount) {
  previousScore = currentScore;
  // A score of 3 plus -5 gives 0.
  currentScore = std::max(0.0, currentScore + amount);
  finalScore = currentScore;
  bestScore = std::max(bestScore, currentScore);
  OnScoreAdded.Raise();
}

void ScoreService::Reset() {
  currentScore = previousScore = finalScore = bestScore = 0;
  OnScoreReset.Raise();
}

} // namespace game
