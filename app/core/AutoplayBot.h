#pragma once
// The autoplay bot: plays the shipped game headless, end to end, the way a
// player would. Each frame it looks at the screen the game shows and acts:
// it picks a character on the first run, presses the go-live button on the
// home menu, answers dialogs (a seeded choice among the enabled answers),
// closes result pop-ups, and after a win or a fail returns to the home
// screen for the next story. It prints one summary line per story:
//   story 'ID': won after 12.3 s, 4 answers
// and asks the game to quit after `stories` stories.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace game {
class HeadlessStoryPresenter;
}

namespace app {

class AutoplayBot {
public:
  AutoplayBot(eng::Engine& engine, int stories);
  ~AutoplayBot();

  int storiesPlayed() const { return played_; }
  int storiesWon() const { return won_; }

private:
  void Step();
  bool PickCharacter();
  bool GoLive();
  void PlayStory();
  void FinishStory(bool won);

  eng::Engine& engine_;
  int stories_;
  int hook_ = 0;
  int played_ = 0, won_ = 0, answers_ = 0;
  bool storyStarted_ = false;
  double storyStart_ = 0;
  std::string storyId_;
  std::shared_ptr<game::HeadlessStoryPresenter> presenter_;
  int waitFrames_ = 0; // pause between actions, as a player needs a moment
};

} // namespace app
