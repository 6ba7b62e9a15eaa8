#pragma once
// The autoplay bot: plays the shipped game headless, end to end, the way a
// player would. Each frame it looks at the screen the game shows and acts:
// it answers the consent question (declining) and closes a notice about
// the save, picks a character on the first run, answers the offer of a
// rewarded story once it has fully appeared (always watching the video for a
// story it has not won yet, so a run plays every story), presses the go-live
// button on the home menu when no pop-up is showing or coming in, taps
// answers on the dialog pop-ups (a seeded choice among the enabled ones),
// taps done on result pop-ups, and after a win or a fail taps
// the end-of-story pop-up's button home for the next story; at home it
// buys a room upgrade when it can pay for one (UpgradeShopper). A story that
// hands over to a mini-game is played on through the same touch input a
// player gives: each step says what a player would touch next to win (or,
// with failMiniGames, to lose), and the bot's fingers do it. It plays
// through the same pop-ups, buttons and touches as a player, so a run
// checks the screens too. It prints one summary line per story:
//   story 'ID': won after 12.3 s, 4 answers, mini-game 'cable_fix' won
// keeps the mini-games' results for the run's summary, and asks the game to quit once it is home after `stories` stories (so the
// last story's reward is paid and spent). It keeps its own list of the
// pop-ups, read again from the panel list only when a panel comes or goes,
// so looking at the screen costs little each frame.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/UpgradeShopper.h"
#include "engine/core/Engine.h"

namespace game {
class BaseStepHandler;
class DialogPopupBase;
class IPopup;
} // namespace game

namespace app {

class AutoplayBot {
public:
  AutoplayBot(eng::Engine& engine, int stories, bool failMiniGames = false);
  ~AutoplayBot();

  int storiesPlayed() const { return played_; }
  int storiesWon() const { return won_; }
  int upgradesBought() const { return shopper_.Bought(); }
  int miniGamesWon() const { return miniGamesWon_; }
  int miniGamesFailed() const { return miniGamesFailed_; }
  // Each mini-game played, in order: "'cable_fix' won, 'gift_rain' failed".
  const std::string& miniGameResults() const { return miniGameResults_; }

private:
  void Step();
  bool AnswerQuestions();
  bool PickCharacter();
  bool AnswerStoryOffer();
  bool GoLive();
  bool HomeShown();
  void PlayStory();
  bool Answer(game::DialogPopupBase& dialog);
  bool PlayMiniGame(); // false when no mini-game step plays
  static game::BaseStepHandler* PlayingStep();
  void FinishStory(bool won);
  void LeaveEndOfStoryPopup();
  // The newest pop-up of type T once it is fully shown (and so takes taps).
  template <class T> T* ShownPopup();
  bool AnyPopupShown(); // on the screen or on its way there: whatever is under it waits
  const std::vector<std::pair<eng::Ref<eng::Component>, game::IPopup*>>& Popups();

  eng::Engine& engine_;
  int stories_;
  bool failMiniGames_;
  int hook_ = 0;
  int played_ = 0, won_ = 0, answers_ = 0;
  bool storyStarted_ = false;
  bool done_ = false;            // every story played: quit once home
  bool consentAnswered_ = false; // once answered, the consent question is never asked again
  UpgradeShopper shopper_;
  double storyStart_ = 0;
  std::string storyId_;
  std::set<std::string> storiesWon_;
  std::string miniGameId_; // the level played in this story, if any
  int miniGamesWon_ = 0, miniGamesFailed_ = 0;
  std::string miniGameResults_;
  int waitFrames_ = 0; // pause between actions, as a player needs a moment
  // The pop-ups in the panel list as it stood at `panelsVersion_` of `panels_`.
  std::vector<std::pair<eng::Ref<eng::Component>, game::IPopup*>> popups_;
  eng::Ref<eng::Component> panels_;
  std::uint64_t panelsVersion_ = 0;
};

} // namespace app
