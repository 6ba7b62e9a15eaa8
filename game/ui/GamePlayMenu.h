#pragma once
// The screen of a running stream (game state Playing).
//
// Every time its appear starts it starts the spawners and tells the live
// counter; once it is up it follows the story's events: a dialog or a
// result pop-up hides the speed-up button, and 3 real seconds after the
// answer of a dialog (when the publisher enables speed-up) the button shows
// again, also while the stream already runs faster.
//
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/ui/BaseMenu.h"

namespace game {

class BaseSpawner;
class LiveCounter;
class LSEventService;
class ScripableObjectEvent;
class SpeedUpButtonHandler;

class GamePlayMenu : public BaseMenu {
public:
  ENG_TYPE(GamePlayMenu)

  eng::Ref<LiveCounter> liveCounter;
  std::vector<eng::Ref<BaseSpawner>> spawners;
  eng::Ref<SpeedUpButtonHandler> speedUpButton;

  static constexpr float kSpeedUpButtonDelay = 3; ///< Real seconds after a dialog answer.

  bool IsSpeedUpTimerRunning() const { return speedRoutine.IsRunning(); }

protected:
  void AppearStarted() override;
  void AppearCompleted() override;
  void DisappearStarted() override;
  virtual void StartSpawners();
  virtual void LiveCounterAppear(bool appearing);
  virtual void SetSpeedUpButtonVisible(bool visible);

private:
  void OnEventFired(ScripableObjectEvent& event);
  void StopSpeedUp();
  eng::Routine CRShowSpeedUpButton();

  eng::RoutineHandle speedRoutine;
  eng::Ref<LSEventService> lsEventService;
  eng::Connection firedConnection_, answerConnection_;
};

} // namespace game
