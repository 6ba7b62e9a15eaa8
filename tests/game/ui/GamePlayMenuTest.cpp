/*
 * Drives the game play menu through story events and checks when its speed-up button is shown. A
 * dialog event hides the button, its answer starts a timer of three real seconds, and the end of
 * that timer brings the button back. Another event in between cancels the wait. The tests raise
 * the events on the event service themselves, so no story has to run, and a subclass replaces the
 * spawners with a counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTest.h"
#include "engine/core/Time.h"
#include "game/core/GameService.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/DialogEvent.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultPopupEvent.h"
#include "game/stream/SpeedUpButtonHandler.h"
#include "game/ui/FadePanelExtension.h"
#include "game/ui/GamePlayMenu.h"
#include "game/ui/MenuService.h"

namespace {

// Counts how often the stream side was asked to start.
class CountingGamePlayMenu : public game::GamePlayMenu {
public:
  ENG_TYPE(CountingGamePlayMenu)
  int spawnerStarts = 0;

protected:
  // The base version is not called, so the menu can appear without any spawners in the scene.
  void StartSpawners() override { ++spawnerStarts; }
};
ENG_REFLECT(CountingGamePlayMenu, game::GamePlayMenu) {}

class GamePlayMenuTest : public game_tests::UiTest {
protected:
  GamePlayMenuTest() {
    Make("Game")->AddComponent<game::GameService>();
    events = Make("Events")->AddComponent<game::LSEventService>();
    eng::SceneObject* o = Node("GamePlay");
    o->AddComponent<eng::CanvasGroup>();
    o->AddComponent<game::FadePanelExtension>();
    eng::SceneObject* button = Node("SpeedUp", o);
    // The fade parts and the button are in place before Activate, so the menu finds them when it
    // wakes up.
    menu = o->AddComponent<CountingGamePlayMenu>();
    menu->speedUpButton = button->AddComponent<game::SpeedUpButtonHandler>();
    Activate(o);
    menu->Appear();
    RunFor(0.5);
  }

  bool ButtonShown() const { return menu->speedUpButton->object().activeSelf(); }
  // Answers as the player would, with a default answer, since only the fact of an answer matters
  // here.
  void Answer(game::DialogEvent& dialog) { dialog.onAnswer.Raise(dialog, game::Answer{}); }

  game::LSEventService* events = nullptr;
  CountingGamePlayMenu* menu = nullptr;
};

TEST_F(GamePlayMenuTest, SpeedUpButtonComesBackThreeRealSecondsAfterADialogAnswer) {
  auto dialog = std::make_shared<game::DialogEvent>();
  events->OnEventFired.Raise(*dialog);
  EXPECT_FALSE(ButtonShown());
  Answer(*dialog);
  // At double speed a timer in game time would be done after 1.5 s, so a button still hidden at
  // 2.9 s shows that real time is counted.
  eng::Time::SetTimeScale(2); // the stream already runs faster
  RunFor(2.9);
  EXPECT_FALSE(ButtonShown());
  // 2.9 + 0.2 = 3.1 s, just past the three seconds.
  RunFor(0.2);
  eng::Time::SetTimeScale(1);
  EXPECT_TRUE(ButtonShown());

  auto result = std::make_shared<game::ResultPopupEvent>();
  events->OnEventFired.Raise(*result);
  EXPECT_FALSE(ButtonShown());
}

TEST_F(GamePlayMenuTest, NextDialogHidesTheButtonAndStopsThePendingTimer) {
  auto first = std::make_shared<game::DialogEvent>();
  events->OnEventFired.Raise(*first);
  Answer(*first);
  RunFor(1);
  auto second = std::make_shared<game::DialogEvent>();
  events->OnEventFired.Raise(*second);
  EXPECT_FALSE(menu->IsSpeedUpTimerRunning());
  // The first answer is now 1 + 3 = 4 s old, so its timer would have shown the button if it had
  // survived.
  RunFor(3);
  EXPECT_FALSE(ButtonShown());
  Answer(*first); // the old dialog no longer counts
  EXPECT_FALSE(menu->IsSpeedUpTimerRunning());
}

TEST_F(GamePlayMenuTest, WithSpeedUpSwitchedOffAnswersShowNothing) {
  game::PelnoFramework::MutableSettings().isSpeedUpEnabled = false;
  auto dialog = std::make_shared<game::DialogEvent>();
  events->OnEventFired.Raise(*dialog);
  Answer(*dialog);
  // Longer than the three seconds, so a timer that had started would have ended by now.
  RunFor(3.5);
  EXPECT_FALSE(ButtonShown());
}

TEST_F(GamePlayMenuTest, SpawnersStartOnEveryAppearAndEventsStopAfterTheDisappear) {
  // The one start comes from the Appear in the fixture.
  EXPECT_EQ(menu->spawnerStarts, 1);
  menu->Disappear();
  RunFor(0.5);
  auto dialog = std::make_shared<game::DialogEvent>();
  events->OnEventFired.Raise(*dialog);
  // The menu has let go of the events, so neither the dialog nor its answer may start the timer.
  Answer(*dialog);
  EXPECT_FALSE(menu->IsSpeedUpTimerRunning());
  menu->Appear();
  RunFor(0.5);
  EXPECT_EQ(menu->spawnerStarts, 2);
}

} // namespace
