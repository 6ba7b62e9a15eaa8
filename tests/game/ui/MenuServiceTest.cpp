/*
 * Checks how the menu service picks the menu for a game state. A menu carries the state it belongs
 * to and registers once it is active; a state change then shows the matching menu and hides the
 * one before. The tests build menus in code, change the state on the game service, let the fades
 * run and compare the current menu, its visibility and the counted appears. The last test plays
 * the first run, where the character selection goes ahead of the home menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "game/core/GameService.h"
#include "game/ui/CharacterSelectionMenu.h"
#include "game/ui/FadePanelExtension.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/MenuService.h"
#include "game/ui/PauseMenu.h"

namespace {

// A menu that counts its appears and disappears.
class CountingMenu : public game::BaseMenu {
public:
  ENG_TYPE(CountingMenu)
  int appears = 0, disappears = 0;

protected:
  void PreAppear() override { ++appears; }
  void PreDisappear() override { ++disappears; }
};
ENG_REFLECT(CountingMenu, game::BaseMenu) {}

// Derived from CountingMenu so that one object answers to both types, which the lookup test needs
// to tell an exact match from a base class match.
class PlayingMenu : public CountingMenu {
public:
  ENG_TYPE(PlayingMenu)
};
ENG_REFLECT(PlayingMenu, CountingMenu) {}

class MenuServiceTest : public game_tests::UiTest {
protected:
  MenuServiceTest() {
    gameService = Make("Game")->AddComponent<game::GameService>();
    menus = ui->AddComponent<game::MenuService>();
  }

  // Builds a menu of type T that fades, for the given state. The state is set before Activate, so
  // the menu never registers with the wrong one.
  template <class T> T* MakeMenu(game::GameState state) {
    eng::SceneObject* o = Node(T::kTypeName);
    o->AddComponent<eng::CanvasGroup>();
    o->AddComponent<game::FadePanelExtension>();
    auto* menu = o->AddComponent<T>();
    menu->gameState = state;
    Activate(o);
    return menu;
  }

  game::GameService* gameService = nullptr;
  game::MenuService* menus = nullptr;
};

TEST_F(MenuServiceTest, MenusFollowTheGameStateWithoutReshowingTheCurrentOne) {
  auto* ready = MakeMenu<CountingMenu>(game::GameState::Ready);
  auto* playing = MakeMenu<PlayingMenu>(game::GameState::Playing);
  RunFrames(1); // both register
  std::vector<game::IMenu*> changes;
  // Records the changes in order. The list at the end shows that neither the repeated Ready nor
  // the unmatched Won raised one.
  menus->OnMenuStateChanged.Subscribe([&](game::IMenu* m) { changes.push_back(m); });

  gameService->SetCurrentGameState(game::GameState::Ready);
  RunFor(0.5);
  EXPECT_EQ(menus->CurrentMenu(), ready);
  EXPECT_TRUE(ready->IsVisible());

  gameService->SetCurrentGameState(game::GameState::Ready); // same state again: left alone
  RunFor(0.5);
  EXPECT_EQ(ready->appears, 1);
  EXPECT_EQ(ready->disappears, 0);

  gameService->SetCurrentGameState(game::GameState::Playing);
  RunFor(0.5);
  EXPECT_EQ(menus->CurrentMenu(), playing);
  EXPECT_FALSE(ready->IsVisible());
  EXPECT_TRUE(playing->IsVisible());

  gameService->SetCurrentGameState(game::GameState::Won); // no menu: nothing changes
  RunFor(0.5);
  EXPECT_EQ(menus->CurrentMenu(), playing);
  EXPECT_TRUE(playing->IsVisible());
  EXPECT_EQ(changes, (std::vector<game::IMenu*>{ready, playing}));
}

TEST_F(MenuServiceTest, LookupsByTypeAndHideAll) {
  auto* ready = MakeMenu<CountingMenu>(game::GameState::Ready);
  auto* playing = MakeMenu<PlayingMenu>(game::GameState::Playing);
  RunFrames(1);
  EXPECT_EQ(menus->Get<PlayingMenu>(), playing);
  EXPECT_EQ(menus->Get<CountingMenu>(), playing);                 // the last live one that is a CountingMenu
  // This form takes the type from the object it is given, so it finds ready, although playing is a
  // CountingMenu too.
  EXPECT_EQ(game::MenuService::Get<CountingMenu>(*ready), ready); // exactly the target's type
  EXPECT_EQ(menus->Get<game::PauseMenu>(), nullptr);
  // No menu of this type exists. The call must do nothing and leave both registered menus alone.
  menus->Hide<game::PauseMenu>();
  EXPECT_EQ(menus->Menus().size(), 2u);

  menus->Show<PlayingMenu>();
  RunFor(0.5);
  EXPECT_TRUE(menus->IsVisible<PlayingMenu>());
  menus->Hide<PlayingMenu>();
  RunFor(0.5);
  EXPECT_FALSE(menus->IsAnyVisible());
  // Nothing is visible any more at this point, and by the end ready must have gone through exactly
  // one disappear.
  menus->HideAll(true);
  RunFor(0.5);
  EXPECT_EQ(ready->disappears, 1);
}

TEST_F(MenuServiceTest, FirstRunShowsCharacterSelectionThenHomeAndLaterRunsSkipIt) {
  // Builds the selection menu with its button wired before Activate. It is called twice, the
  // second time as a reloaded game scene would bring its own copy.
  auto makeSelection = [&] {
    eng::SceneObject* o = Node("Selection");
    o->AddComponent<eng::CanvasGroup>();
    eng::SceneObject* male = Node("Male", o);
    auto* button = male->AddComponent<eng::Button>();
    auto* menu = o->AddComponent<game::CharacterSelectionMenu>();
    menu->maleButton = button;
    Activate(o);
    return std::pair(menu, button);
  };
  // Made before the selection, so that both ask to be shown in the same frame and the selection
  // has to win.
  auto* home = MakeMenu<game::HomeMenu>(game::GameState::Ready);
  auto [selection, male] = makeSelection();
  RunFor(0.5);
  EXPECT_EQ(menus->CurrentMenu(), selection); // shown after the home menu asked for itself
  EXPECT_TRUE(selection->IsVisible());        // drawn over the home menu, which asked in the same frame

  male->Click();
  RunFor(0.5);
  EXPECT_TRUE(gameService->IsCharacterSelected());
  EXPECT_EQ(menus->CurrentMenu(), home);
  EXPECT_TRUE(home->IsVisible());
  EXPECT_FALSE(selection->IsVisible());

  auto [again, unused] = makeSelection(); // the next game scene's copy
  RunFrames(2);
  // With a character already selected, the new copy switches itself off and the home menu stays
  // current.
  EXPECT_FALSE(again->object().activeSelf());
  EXPECT_EQ(menus->CurrentMenu(), home);
}

} // namespace
