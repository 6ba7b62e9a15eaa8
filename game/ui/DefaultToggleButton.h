#pragma once
// The concrete toggle of authored screens; its state lives in the component.
#include "game/ui/BaseToggleButton.h"

namespace game {

class DefaultToggleButton : public BaseToggleButton {
public:
  ENG_TYPE(DefaultToggleButton)
};

} // namespace game
