/*
 * Appear start gets the spawners and the live counter going, and appear completion subscribes to
 * the story service's fired events. Each event is sorted by type in OnEventFired: a dialog arms a
 * one-time answer listener, and the answer starts a routine that waits and then shows the speed-up
 * button. Dialogs and result pop-ups both pass through StopSpeedUp, which clears the button and
 * any countdown. Disappear start cuts the event subscription again.
 */
#include "game/ui/GamePlayMenu.h"

#include "game/publisher/PelnoFramework.h"
#include "game/story/DialogEvent.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultPopupEvent.h"
#include "game/stream/BaseSpawner.h"
#include "game/stream/LiveCounter.h"
#include "game/stream/SpeedUpButtonHandler.h"

namespace game {

ENG_REFLECT(GamePlayMenu, BaseMenu) {
  f("liveCounter", &GamePlayMenu::liveCounter)("spawners", &GamePlayMenu::spawners)("speedUpButton",
                                                                                    &GamePlayMenu::speedUpButton);
}

void GamePlayMenu::AppearStarted() {
  BaseMenu::AppearStarted();
  StartSpawners();
  LiveCounterAppear(true);
}

void GamePlayMenu::AppearCompleted() {
  BaseMenu::AppearCompleted();
  lsEventService = Pelno::GetService<LSEventService>();
  // The old connection is cut before the service is tested, so a repeated appear never leaves two
  // subscriptions handling one event.
  firedConnection_.Disconnect();
  if (lsEventService) {
    firedConnection_ = lsEventService->OnEventFired.Subscribe([this](ScripableObjectEvent& e) { OnEventFired(e); });
    Track(firedConnection_); // cut if the menu goes first
  }
}

void GamePlayMenu::DisappearStarted() {
  BaseMenu::DisappearStarted();
  firedConnection_.Disconnect();
  LiveCounterAppear(false);
}

void GamePlayMenu::OnEventFired(ScripableObjectEvent& event) {
  if (auto* dialog = dynamic_cast<DialogEvent*>(&event)) {
    if (PelnoFramework::Settings().isSpeedUpEnabled) {
      // A newer dialog replaces the listener on an earlier one that was never answered.
      answerConnection_.Disconnect();
      answerConnection_ = dialog->onAnswer.Subscribe([this](DialogEvent&, const Answer&) {
        // One answer is enough; further answers of this dialog must not start a second countdown.
        answerConnection_.Disconnect();
        speedRoutine = StartRoutine(CRShowSpeedUpButton());
      });
      Track(answerConnection_);
    }
    // Runs even with speed-up disabled, and also ends a countdown left from the previous answer,
    // so the button can't appear over this dialog.
    StopSpeedUp();
  } else if (dynamic_cast<ResultPopupEvent*>(&event)) {
    StopSpeedUp();
  }
}

void GamePlayMenu::StopSpeedUp() {
  SetSpeedUpButtonVisible(false);
  // Hiding alone is not enough: a routine still waiting would show the button again later.
  speedRoutine.Stop();
}

eng::Routine GamePlayMenu::CRShowSpeedUpButton() {
  co_await eng::WaitSecondsRealtime(kSpeedUpButtonDelay);
  SetSpeedUpButtonVisible(true);
}

void GamePlayMenu::StartSpawners() {
  for (const auto& spawner : spawners) {
    // Empty slots in the list are skipped; the others are initialised before they spawn.
    if (!spawner) continue;
    spawner->Init();
    spawner->StartSpawn();
  }
}

void GamePlayMenu::LiveCounterAppear(bool appearing) {
  if (!liveCounter) return;
  if (appearing) liveCounter->OnAppear();
  else liveCounter->OnDisappear();
}

void GamePlayMenu::SetSpeedUpButtonVisible(bool visible) {
  if (!speedUpButton) return;
  if (visible) speedUpButton->Show();
  else speedUpButton->Hide();
}

} // namespace game
