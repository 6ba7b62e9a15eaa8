#pragma once
// The first-run choice of character. On a run where a character was chosen
// before, it switches its own object off as soon as it is active. Either
// button records that a character was chosen, and which (that streamer
// takes the place of the one in the room), and moves on to the home menu.
#include "engine/core/Object.h"
#include "game/ui/BaseMenu.h"

namespace eng {
class Button;
}

namespace game {

class CharacterSelectionMenu : public BaseMenu {
public:
  ENG_TYPE(CharacterSelectionMenu)

  eng::Ref<eng::Button> maleButton;
  eng::Ref<eng::Button> femaleButton;

  // 0: the first streamer (maleButton), 1: the second (femaleButton).
  void Choose(int choice);

protected:
  void OnStart() override;
  void OnDestroy() override;
};

} // namespace game
