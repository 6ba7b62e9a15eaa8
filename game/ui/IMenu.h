#pragma once
// A full-screen panel that stands for one game state.
#include "game/core/GameState.h"
#include "game/ui/IPanel.h"

namespace game {

class IMenu : public virtual IPanel {
public:
  virtual game::GameState GameState() const = 0;
};

} // namespace game
