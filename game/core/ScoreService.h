#pragma once
// A general score keeper. The current score never goes below 0; the final
// and best scores are saved.
#include "engine/core/Event.h"
#include "game/core/BaseService.h"

namespace game {

class ScoreService : public BaseService<ScoreService> {
public:
  ENG_TYPE(ScoreService)

  eng::Event<> OnScoreAdded;
  eng::Event<> OnScoreReset;

  double CurrentScore() const { return currentScore; }
  void SetCurrentScore(double score) { currentScore = score < 0 ? 0 : score; }
  double PreviousScore() const { return previousScore; }
  double FinalScore() const { return finalScore; }
  double BestScore() const { return bestScore; }
  void SetBestScore(double score) { bestScore = score; }
  bool HasNewBestScore() const { return finalScore > bestScore; }

  void Add(int amount);
  void Reset();

private:
  double currentScore = 0;
  double previousScore = 0;
  double finalScore = 0;
  SAVED_AS("Pelno.Score.FinalScore", finalScore);
  double bestScore = 0;
  SAVED_AS("Pelno.Score.BestScore", bestScore);
};

} // namespace game
