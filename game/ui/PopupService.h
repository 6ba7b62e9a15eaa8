#pragma once
// Makes and finds pop-ups. Create<T> copies the first template that is a T
// on top of the pop-up canvas (not shown yet); Show<T> makes a new one and
// shows it every time, even if one of that type is open; Get<T> returns
// the newest live one. A missing template logs "Popup template can not be
// found on popupTemplates List. Please add template to list on
// PopupService!" and gives null.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/core/BaseService.h"
#include "game/ui/IPopup.h"
#include "game/ui/UiTemplates.h"

namespace eng {
class Canvas;
}

namespace game {

class PopupService : public BaseService<PopupService> {
public:
  ENG_TYPE(PopupService)
  using Seconds = IPanel::Seconds;

  std::vector<eng::TemplateRef> popupTemplates; ///< Templates Create<T> picks from, first match wins.

  static constexpr const char* kMissingTemplate =
      "Popup template can not be found on popupTemplates List. Please add template to list on PopupService!";

  eng::Canvas* Canvas();
  void SetCanvas(eng::Canvas* value);
  const std::vector<eng::TemplateRef>& PopupTemplates() const { return popupTemplates; }
  std::vector<IPopup*> Popups() const; ///< live pop-ups, oldest first

  template <class T> T* Create(eng::Canvas* canvas = nullptr, const eng::TemplateAsset* original = nullptr) {
    if (!original) original = FindTemplate(popupTemplates, T::kTypeName);
    if (!original) {
      eng::Log::Error(kMissingTemplate);
      return nullptr;
    }
    return CreateFromTemplates<T>(popupTemplates, canvas ? canvas : Canvas(), original, false);
  }
  template <class T> T* Show(Seconds delay = {}, Seconds duration = {}) {
    T* popup = Create<T>();
    if (popup) popup->Appear(delay, duration);
    return popup;
  }
  template <class T> T* Get() const {
    auto live = Popups();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
  }
  template <class T> void Hide(Seconds delay = {}, Seconds duration = {}) {
    if (T* popup = Get<T>()) popup->Disappear(delay, duration);
  }
  template <class T> bool IsVisible() const {
    T* popup = Get<T>();
    return popup && popup->IsVisible();
  }
  bool IsAnyVisible() const;
  void HideAll(Seconds delay = {}, Seconds duration = {});
  // The first template whose root component has this "dialogType".
  const eng::TemplateAsset* GetPopupTemplateByDialogType(const std::string& dialogType) const;

  void Initialize() override { Canvas(); }

private:
  eng::Ref<eng::Canvas> canvas;
};

} // namespace game
