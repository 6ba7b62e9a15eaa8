#pragma once
// Holds the sound, music and haptics toggles.
// It adds no behaviour to BasePopup; its content is authored.
#include "game/ui/BasePopup.h"

namespace game {

class SettingsPopup : public BasePopup {
public:
  ENG_TYPE(SettingsPopup)
};

} // namespace game
