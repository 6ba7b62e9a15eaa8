#pragma once
// Shown after a won story. Next level pays the follower reward and the
// completion currency, then reloads the game scene; play again replays the
// story (undoing the win's advance of the story index), with a rewarded
// video first when the publisher switch asks for it. The next-level and
// play-again buttons start the disappear at once, which turns input
// blocking off, so a second tap never reaches them.
#include <functional>

#include "engine/core/Object.h"
#include "game/ui/EndOfStoryPopup.h"

namespace eng {
class Button;
}

namespace game {

class LevelCompletePopup : public EndOfStoryPopup {
public:
  ENG_TYPE(LevelCompletePopup)

  eng::Ref<eng::Button> nextLevelButton;
  eng::Ref<eng::Button> playAgainButton;
  eng::Ref<eng::Button> rewardedPlayAgainButton;

  // Pays the completion currency and calls `then` when its pieces have
  // landed. Without an economy in the scene the reload follows at once.
  static inline std::function<void(std::function<void()> then)> PayCompletionCurrency;

  void HandleOkButtonTap();
  void HandlePlayAgainButton();
  void HandleRewardedPlayAgainButton();

protected:
  void Initialize() override;
  void AppearStarted() override;

private:
  static void ReplayStory();
};

} // namespace game
