#pragma once
// A menu: a panel bound to one game state. The menu service shows it when
// the game enters that state; menus are authored into scenes.
#include "game/ui/BasePanel.h"
#include "game/ui/IMenu.h"

namespace game {

class BaseMenu : public BasePanel, public IMenu {
public:
  ENG_TYPE(BaseMenu)

  game::GameState gameState = game::GameState::Ready; ///< The state this menu stands for.

  game::GameState GameState() const override { return gameState; }
};

} // namespace game
