#pragma once
// What the mini-game level controller sees of a level handler: the level
// it plays and the six moments it announces, each a multicast event
// (story index, mini-game id and place in the order, step index, failed).
#include "engine/core/Event.h"

namespace game {

template <class T> class IMiniGameLevelHandler {
public:
  virtual ~IMiniGameLevelHandler() = default;
  virtual eng::Event<int>& OnLevelStart() = 0;                  ///< (storyIndex)
  virtual eng::Event<int, int>& OnMiniGameStart() = 0;          ///< (miniGameId, miniGameIndex)
  virtual eng::Event<int>& OnStepStart() = 0;                   ///< (stepIndex)
  virtual eng::Event<int, bool>& OnStepComplete() = 0;          ///< (stepIndex, isFail)
  virtual eng::Event<int, int, bool>& OnMiniGameComplete() = 0; ///< (miniGameId, miniGameIndex, isFail)
  virtual eng::Event<int, bool>& OnLevelComplete() = 0;         ///< (storyIndex, isFail)
  virtual void Init(const T& level) = 0;
};

} // namespace game
