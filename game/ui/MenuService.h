#pragma once
// Keeps one menu current and makes the screens follow the game state: on
// every state change the current menu hides and the first live menu bound
// to the new state shows. A change to the state of the menu already
// current leaves it alone (it is not hidden and shown again); a state with
// no menu changes nothing.
//
// The show routine spans one frame boundary: the old menu starts to hide,
// then at the end of the frame the new one is chosen and starts to appear,
// and OnMenuStateChanged is raised.
#include <functional>
#include <typeinfo>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"
#include "game/core/GameState.h"
#include "game/ui/IMenu.h"

namespace eng {
class Canvas;
}

namespace game {

class HaloEffectSpawner;

class MenuService : public BaseService<MenuService> {
public:
  ENG_TYPE(MenuService)
  using Seconds = IPanel::Seconds;

  eng::Ref<HaloEffectSpawner> haloSpawner; ///< The halo-effect spawner of the stream.
  eng::Event<IMenu*> OnMenuStateChanged;

  eng::Canvas* Canvas();
  void SetCanvas(eng::Canvas* value);
  std::vector<IMenu*> Menus() const; ///< live menus, in the panel service's order
  IMenu* CurrentMenu() const;

  template <class T> void Show(Seconds delay = {}, Seconds duration = {}) {
    StartShow([] { return static_cast<IMenu*>(Get<T>()); }, [](IMenu* m) { return typeid(*m) == typeid(T); }, delay,
              duration);
  }
  template <class T> void Hide(Seconds delay = {}, Seconds duration = {}) {
    if (auto* current = CurrentMenu(); current && dynamic_cast<T*>(current)) current->Disappear(delay, duration);
  }
  template <class T> static T* Get() {
    auto menus = LiveMenus();
    for (auto it = menus.rbegin(); it != menus.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
  }
  // The last live menu of exactly `target`'s type.
  template <class T> static T* Get(const IMenu& target) {
    auto menus = LiveMenus();
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
      const IMenu& menu = **it;
      if (typeid(menu) == typeid(target)) return dynamic_cast<T*>(*it);
    }
    return nullptr;
  }
  template <class T> bool IsVisible() const {
    T* menu = Get<T>();
    return menu && menu->IsVisible();
  }
  bool IsAnyVisible() const;
  void HideAll(bool forceHide);
  void PlayHoloEfect(glm::vec2 pos);

  void Initialize() override;
  void DeInitialize() override;

private:
  static std::vector<IMenu*> LiveMenus();
  void OnGameStateChanged(game::GameState state);
  void StartShow(std::function<IMenu*()> pick, std::function<bool(IMenu*)> isShowing, Seconds delay, Seconds duration);
  eng::Routine CRShow(std::function<IMenu*()> pick, std::function<bool(IMenu*)> isShowing, Seconds delay,
                      Seconds duration);
  void SetCurrent(IMenu* menu);

  eng::Ref<eng::Canvas> canvas;
  eng::Ref<eng::Component> currentMenu; // the menu's component, so a destroyed menu reads as none
  eng::Connection stateConnection_;
};

} // namespace game
