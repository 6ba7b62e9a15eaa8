#pragma once
// The overview's slot buttons. While the overview is on screen it shows the
// buttons of the `visibleUpgradeCount` slots (publisher setting) whose
// cheapest locked object costs least (equal prices keep the panel's order);
// the other slots that can still be upgraded are hidden, and the buttons of
// maxed-out slots stay off. A shown button is nudged now and then.
//
// It appears when the overview entry or a close-up exit ends and
// disappears when the overview exit or a close-up entry starts.
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/ui/BasePanel.h"

namespace game {

class UpgradeableObjectWorldUIHandler;

class WorldUpgradePanel : public BasePanel {
public:
  ENG_TYPE(WorldUpgradePanel)

  void Init();
  const std::vector<eng::Ref<UpgradeableObjectWorldUIHandler>>& WorldUIHandlers() const { return worldUIHandlers; }
  void ShowUpgradeableUIHandlers(int count);

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void PreAppear() override;
  void PreDisappear() override;
  void AppearStarted() override;
  void AppearCompleted() override;
  void DisappearStarted() override;

private:
  void ListenToMoves();
  eng::Routine CRAnimateHandlers();

  std::vector<eng::Ref<UpgradeableObjectWorldUIHandler>> worldUIHandlers;
  eng::RoutineHandle animationRoutine;
  std::vector<eng::ScopedConnection> connections_;
  bool shown_ = false; // the latest request was to appear: it holds over a transition still under way
};

} // namespace game
