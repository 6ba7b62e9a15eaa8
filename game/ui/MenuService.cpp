/*
 * Switches between menus, either on a game state change or on a direct Show. Both paths go through
 * StartShow into the CRShow routine, which hides the current menu, waits for the end of the frame,
 * and then picks and shows the next. The menus themselves are not stored here: they are filtered
 * out of the panel service's list on each call, and just the current one is remembered.
 */
#include "game/ui/MenuService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/StdCompat.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameService.h"
#include "game/room/characters/CharacterService.h"
#include "game/stream/HaloEffectSpawner.h"
#include "game/ui/PanelService.h"

namespace game {

ENG_REFLECT(MenuService, eng::Component) { f("haloSpawner", &MenuService::haloSpawner); }

void MenuService::Initialize() {
  Canvas();
  if (auto* gameService = Pelno::GetService<GameService>())
    stateConnection_ = gameService->OnGameStateChanged.Subscribe([this](game::GameState s) { OnGameStateChanged(s); });
  // A tapped character asks for the halo where the finger touched.
  if (auto* characters = Pelno::FindService<CharacterService>())
    Track(characters->OnHaloRequested.Subscribe([this](glm::vec2 pos) { PlayHoloEfect(pos); }));
}

void MenuService::DeInitialize() {
  if (Pelno::TryGetService<GameService>()) stateConnection_.Disconnect();
}

eng::Canvas* MenuService::Canvas() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
  return canvas.Get();
}

void MenuService::SetCanvas(eng::Canvas* value) { canvas = value; }

// Built afresh on each call and empty when there is no PanelService. The pointers are raw, so
// don't keep them across a frame; hold a Ref to the component instead, as currentMenu does.
std::vector<IMenu*> MenuService::LiveMenus() {
  std::vector<IMenu*> menus;
  if (auto* panels = Pelno::FindService<PanelService>())
    for (IPanel* p : panels->Panels())
      if (auto* m = dynamic_cast<IMenu*>(p)) menus.push_back(m);
  return menus;
}

std::vector<IMenu*> MenuService::Menus() const { return LiveMenus(); }

IMenu* MenuService::CurrentMenu() const { return dynamic_cast<IMenu*>(currentMenu.Get()); }

void MenuService::SetCurrent(IMenu* menu) {
  currentMenu = menu ? eng::Ref<eng::Component>(&menu->PanelComponent()) : nullptr;
}

bool MenuService::IsAnyVisible() const {
  return std::ranges::any_of(LiveMenus(), [](IMenu* m) { return m->IsVisible(); });
}

void MenuService::HideAll(bool forceHide) {
  for (IMenu* m : LiveMenus())
    if (forceHide || m->IsVisible()) m->Disappear();
}

void MenuService::PlayHoloEfect(glm::vec2 pos) {
  eng::Engine::Current().Module<eng::Haptics>().Play(eng::HapticType::SoftImpact);
  if (haloSpawner) haloSpawner->SpawnHalo(pos);
}

void MenuService::OnGameStateChanged(game::GameState state) {
  auto menus = LiveMenus();
  auto it = std::ranges::find_if(menus, [state](IMenu* m) { return m->GameState() == state; });
  if (it == menus.end()) return;
  // The menu is held by Ref because it is used again only at the end of the frame. If it has been
  // destroyed by then, the pick gives null and no menu is shown.
  eng::Ref<eng::Component> target(&(*it)->PanelComponent());
  const IMenu& found = **it;
  // A type_info lives as long as the program, so this pointer stays valid even if the menu goes
  // away.
  const std::type_info* type = &typeid(found);
  StartShow(
      [target] {
        auto* menu = dynamic_cast<IMenu*>(target.Get());
        // The state match finds the first menu, but this picks the last live one of the same exact
        // type: with A1, B, A2 in the list and A1 matching, A2 is shown.
        return menu ? Get<IMenu>(*menu) : nullptr;
      },
      [type](IMenu* m) { return typeid(*m) == *type; }, {}, {});
}

void MenuService::StartShow(std::function<IMenu*()> pick, std::function<bool(IMenu*)> isShowing, Seconds delay,
                            Seconds duration) {
  StartRoutine(CRShow(std::move(pick), std::move(isShowing), delay, duration));
}

// The callables are taken by value so that the coroutine owns them across the wait; references
// could dangle once StartShow returns.
eng::Routine MenuService::CRShow(std::function<IMenu*()> pick, std::function<bool(IMenu*)> isShowing, Seconds delay,
                                 Seconds duration) {
  if (IMenu* current = CurrentMenu()) {
    if (isShowing(current)) co_return; // already showing
    // The old menu gets the caller's delay but a zero duration, since the caller's duration is
    // meant for the menu that appears.
    current->Disappear(delay, Seconds{});
  }
  co_await eng::EndOfFrame();
  // Picking after the wait takes in menus that joined or were destroyed during the frame. A null
  // pick still clears the current menu, but raises no event.
  IMenu* next = pick();
  SetCurrent(next);
  if (!next) co_return;
  next->Appear(delay, duration);
  OnMenuStateChanged.Raise(next);
}

} // namespace game
