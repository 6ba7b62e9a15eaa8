#pragma once
// Covers the screen while the upgrade camera moves.
// It adds no behaviour to BasePopup; its content is authored.
#include "game/ui/BasePopup.h"

namespace game {

class TransitionPopup : public BasePopup {
public:
  ENG_TYPE(TransitionPopup)
};

} // namespace game
