#pragma once
// An action event: a batch of story commands, then further events.
//
// The commands start as soon as the event service copies the event; once the
// last one has finished, every next action runs in list order, each after the
// previous one completed, whatever its status. The event ends with the
// outcome of its last next action (none when it has none). If the commands
// finish before the event has been raised, the step waits for the raise, so
// next actions never run ahead of their event. An event without commands
// goes straight to its next actions when raised.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "game/story/ResultFunction.h"
#include "game/story/ScripableObjectEvent.h"
#include "game/stream/SpecificCommentsData.h"

namespace game {

class ResultActionEvent : public ScripableObjectEvent {
public:
  ENG_TYPE(ResultActionEvent)
  std::vector<ResultFunction> resultFunctions;
  std::vector<NextActionDetail> nextActions;
  eng::AssetRef<SpecificCommentsData> specificComments; ///< chat lines FireSpecificComments may show

  int currentOrder = 0; ///< run time: position of the next entry of nextActions

  const std::vector<ResultFunction>& ResultFunctions() const { return resultFunctions; }
  const eng::AssetRef<SpecificCommentsData>& SpecificComments() const { return specificComments; }

  void HandleEvent() override;
  const char* InterstitialPlacement() const override { return "action_interstitial"; }
  void VisitNextActions(const std::function<void(NextActionDetail&)>& fn) override;

  // The command run finished (outcome none), or a next action completed.
  void StepCompleted(Outcome isPositive);
  void OnSubEventComplete(ScripableObjectEvent& lsEvent, Outcome isPositive);

private:
  bool handled_ = false;
  bool stepWaiting_ = false; // the commands finished before the event was raised
};

} // namespace game
