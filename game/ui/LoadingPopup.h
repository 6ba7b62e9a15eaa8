#pragma once
// A pop-up with an authored waiting animation.
// It adds no behaviour to BasePopup; its content is authored.
#include "game/ui/BasePopup.h"

namespace game {

class LoadingPopup : public BasePopup {
public:
  ENG_TYPE(LoadingPopup)
};

} // namespace game
