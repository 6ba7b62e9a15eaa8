#pragma once
// The button of a slot in the overview: it opens the slot's close-up and
// its object menu.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"

namespace eng {
class Button;
}

namespace game {

class UpgradeableObjectController;

class UpgradeableObjectWorldButtonHandler : public eng::Component {
public:
  ENG_TYPE(UpgradeableObjectWorldButtonHandler)

  eng::Ref<eng::Button> upgradeButton;

  void Init(UpgradeableObjectController* controller);
  void UpdateUI();
  void OnUpgradeButtonPressed();
  eng::RoutineHandle ScaleOut();
  UpgradeableObjectController* Controller() const;

private:
  eng::Routine CRScaleOut();

  eng::Ref<eng::Component> controller;
  eng::ScopedConnection clickConnection_;
};

} // namespace game
