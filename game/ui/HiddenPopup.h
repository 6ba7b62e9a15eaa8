#pragma once
// An empty pop-up that covers the screen and catches taps.
// It adds no behaviour to BasePopup; its content is authored.
#include "game/ui/BasePopup.h"

namespace game {

class HiddenPopup : public BasePopup {
public:
  ENG_TYPE(HiddenPopup)
};

} // namespace game
