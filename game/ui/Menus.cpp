// The menus with little or no code of their own.
#include "engine/ui/Button.h"
#include "game/core/GameService.h"
#include "game/room/characters/CharacterService.h"
#include "game/ui/BaseMenu.h"
#include "game/ui/CharacterSelectionMenu.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/MenuService.h"
#include "game/ui/PauseMenu.h"

namespace game {

ENG_REFLECT(BaseMenu, BasePanel) { f("gameState", &BaseMenu::gameState); }
ENG_REFLECT(PauseMenu, BaseMenu) {}
ENG_REFLECT(CharacterSelectionMenu, BaseMenu) {
  f("maleButton", &CharacterSelectionMenu::maleButton)("femaleButton", &CharacterSelectionMenu::femaleButton);
}

// With a character already selected, the object is switched off and the method returns before the
// menu is shown or its buttons are connected.
void CharacterSelectionMenu::OnStart() {
  BaseMenu::OnStart();
  auto* gameService = Pelno::GetService<GameService>();
  if (gameService && gameService->IsCharacterSelected()) {
    object().SetActive(false);
    return;
  }
  if (auto* menus = Pelno::GetService<MenuService>()) menus->Show<CharacterSelectionMenu>();
  // The choice passed on is 0 for maleButton and 1 for femaleButton; an unset button is skipped.
  if (auto* button = maleButton.Get()) Listen(button->OnClick, [this] { Choose(0); });
  if (auto* button = femaleButton.Get()) Listen(button->OnClick, [this] { Choose(1); });
}

// The choice is stored before the respawn, so the game service already holds the new value when
// the character is made again. Disappear is called directly, so this menu hides even without a
// MenuService to show HomeMenu.
void CharacterSelectionMenu::Choose(int choice) {
  if (auto* gameService = Pelno::GetService<GameService>()) {
    gameService->SetIsCharacterSelected(true);
    gameService->SetChosenCharacter(choice);
  }
  if (auto* characters = Pelno::FindService<CharacterService>()) characters->RespawnMainCharacter();
  Disappear();
  if (auto* menus = Pelno::GetService<MenuService>()) menus->Show<HomeMenu>();
}

// The click handlers capture this menu, so both click events are cleared when it is destroyed.
void CharacterSelectionMenu::OnDestroy() {
  BaseMenu::OnDestroy();
  for (auto* button : {maleButton.Get(), femaleButton.Get()})
    if (button) button->OnClick.Clear();
}

} // namespace game
