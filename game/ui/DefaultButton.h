#pragma once
// The concrete button of authored screens; it adds nothing to BaseButton.
#include "game/ui/BaseButton.h"

namespace game {

class DefaultButton : public BaseButton {
public:
  ENG_TYPE(DefaultButton)
};

} // namespace game
