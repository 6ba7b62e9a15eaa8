#pragma once
// A part of the room's surroundings that the room overview hides (a
// ceiling, a lamp hanging into the view). It joins the environment
// controller when it is created and leaves it when destroyed.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class UpgradeEnvironmentHandler : public eng::Component {
public:
  ENG_TYPE(UpgradeEnvironmentHandler)

protected:
  void OnCreate() override;
  void OnDestroy() override;
};

} // namespace game
