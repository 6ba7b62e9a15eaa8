#pragma once
// The autoplay bot: plays the shipped game headless, end to end, the way a
// player would. Each frame it looks at the screen the game shows and acts:
// it picks a character on the first run, answers the offer of a rewarded
// story, presses the go-live button on the home menu, taps answers on the dialog pop-ups (a seeded choice among the
// enabled ones), taps done on result pop-ups, and after a win or a fail taps
// the end-of-story pop-up's button home for the next story; at home it
// buys a room upgrade when it can pay for one (UpgradeShopper). It plays
// through the same pop-ups and buttons as a player, so a run checks the
// screens too. It prints one summary line per story:
//   story 'ID': won after 12.3 s, 4 answers
// and asks the game to quit once it is home after `stories` stories (so the
// last story's reward is paid and spent).
#include <memory>
#include <string>

#include "app/core/UpgradeShopper.h"
#include "engine/core/Engine.h"

namespace game {
class DialogPopupBase;
}

namespace app {

class AutoplayBot {
public:
  AutoplayBot(eng::Engine& engine, int stories);
  ~AutoplayBot();

  int storiesPlayed() const { return played_; }
  int storiesWon() const { return won_; }
  int upgradesBought() const { return shopper_.Bought(); }

private:
  void Step();
  bool PickCharacter();
  bool AnswerStoryOffer();
  bool GoLive();
  bool HomeShown() const;
  void PlayStory();
  bool Answer(game::DialogPopupBase& dialog);
  void FinishStory(bool won);
  void LeaveEndOfStoryPopup();

  eng::Engine& engine_;
  int stories_;
  int hook_ = 0;
  int played_ = 0, won_ = 0, answers_ = 0;
  bool storyStarted_ = false;
  bool done_ = false; // every story played: quit once home
  UpgradeShopper shopper_;
  double storyStart_ = 0;
  std::string storyId_;
  int waitFrames_ = 0; // pause between actions, as a player needs a moment
};

} // namespace app
