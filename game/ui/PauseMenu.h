#pragma once
// The pause screen (game state Paused); its content is authored.
#include "game/ui/BaseMenu.h"

namespace game {

class PauseMenu : public BaseMenu {
public:
  ENG_TYPE(PauseMenu)
};

} // namespace game
