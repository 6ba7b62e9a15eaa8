#pragma once
// Shown after a won story. Next level pays the follower reward and the
// completion currency, then reloads the game scene; play again replays the
// story (undoing the win's advance of the story index), with a rewarded
// video first when the publisher switch asks for it. The next-level and
// play-again buttons start the disappear at once, which turns input
// blocking off, so a second tap never reaches them. As it appears it says
// what the stream earned: the followers gained and the coins it pays.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/EndOfStoryPopup.h"

namespace eng {
class Button;
class SceneObject;
class Text;
}

namespace game {

class LevelCompletePopup : public EndOfStoryPopup {
public:
  ENG_TYPE(LevelCompletePopup)

  eng::Ref<eng::Button> nextLevelButton;
  eng::Ref<eng::Button> playAgainButton;
  eng::Ref<eng::Button> rewardedPlayAgainButton;
  eng::Ref<eng::Text> followersText;      ///< "+N followers"; optional.
  eng::Ref<eng::Text> currencyText;       ///< "+N", the completion currency; optional.
  eng::Ref<eng::SceneObject> currencyRow; ///< Hidden when nothing pays; optional.

  // Pays the completion currency and calls `then` when its pieces have
  // landed. Without an economy in the scene the reload follows at once.
  static inline std::function<void(std::function<void()> then)> PayCompletionCurrency;
  // The text of what PayCompletionCurrency pays ("+50"), set beside it.
  static inline std::function<std::string()> CompletionCurrencyText;

  // The stream's followers less those the player had before it: "+1.2k followers".
  static std::string FollowersGainedText(int before, int after);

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
