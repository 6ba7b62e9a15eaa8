#pragma once
// The list of live panels, in the order they first became active, and the
// place panels are made from templates.
//
// Get<T> returns the most recently added panel of type T. Panels hold their
// own entry: they add themselves when first active and remove themselves
// when destroyed; a destroyed panel never shows in the list. Create<T>
// copies a template on top of the canvas; the copy joins the list when it
// first becomes active (the next frame).
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "game/core/BaseService.h"
#include "game/ui/IPanel.h"
#include "game/ui/UiTemplates.h"

namespace eng {
class Canvas;
}

namespace game {

class PanelService : public BaseService<PanelService> {
public:
  ENG_TYPE(PanelService)
  using Seconds = IPanel::Seconds;

  std::vector<eng::TemplateRef> panelTemplates; ///< Templates Create<T> picks from, first match wins.

  eng::Canvas* Canvas(); ///< The canvas on the service's object, found on first use.
  void SetCanvas(eng::Canvas* canvas);
  const std::vector<eng::TemplateRef>& PanelTemplates() const { return panelTemplates; }
  std::vector<IPanel*> Panels() const;
  // Changes whenever a panel joins or leaves the list: a watcher of the list
  // reads it again only then.
  std::uint64_t version() const { return version_; }

  void Add(IPanel* panel);
  void Remove(IPanel* panel);

  template <class T> T* Get() const {
    auto live = Panels();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
  }
  template <class T> void Show(Seconds delay = {}, Seconds duration = {}) {
    if (T* panel = Get<T>()) panel->Appear(delay, duration);
  }
  template <class T> void Hide(Seconds delay = {}, Seconds duration = {}) {
    if (T* panel = Get<T>()) panel->Disappear(delay, duration);
  }
  template <class T> bool IsVisible() const {
    T* panel = Get<T>();
    return panel && panel->IsVisible();
  }
  bool IsAnyVisible() const;

  template <class T> T* Create(eng::Canvas* canvas, const eng::TemplateAsset* original) {
    return CreateFromTemplates<T>(panelTemplates, canvas ? canvas : Canvas(), original, false);
  }
  template <class T> T* Create(eng::Canvas* canvas = nullptr) { return Create<T>(canvas, nullptr); }
  template <class T> T* Create(const eng::TemplateAsset* original) { return Create<T>(nullptr, original); }

  void Initialize() override;

private:
  std::vector<eng::Ref<eng::Component>> panels; // live panels, as their components
  std::uint64_t version_ = 0;
  eng::Ref<eng::Canvas> canvas;
};

} // namespace game
