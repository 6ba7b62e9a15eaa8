#pragma once
// The pause screen's pop-up; its buttons are authored.
// It adds no behaviour to BasePopup; its content is authored.
#include "game/ui/BasePopup.h"

namespace game {

class PausePopup : public BasePopup {
public:
  ENG_TYPE(PausePopup)
};

} // namespace game
