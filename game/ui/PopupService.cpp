/*
 * Finds pop-ups by filtering the panel service's list, so it keeps no list of its own and the
 * order is that of the panels. It also searches the templates by dialog type.
 */
#include "game/ui/PopupService.h"

#include <algorithm>

#include "engine/core/StdCompat.h"
#include "engine/ui/Canvas.h"
#include "game/ui/PanelService.h"

namespace game {

ENG_REFLECT(PopupService, eng::Component) { f("popupTemplates", &PopupService::popupTemplates); }

eng::Canvas* PopupService::Canvas() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
  return canvas.Get();
}

void PopupService::SetCanvas(eng::Canvas* value) { canvas = value; }

std::vector<IPopup*> PopupService::Popups() const {
  std::vector<IPopup*> popups;
  if (auto* panels = Pelno::FindService<PanelService>())
    for (IPanel* p : panels->Panels())
      if (auto* popup = dynamic_cast<IPopup*>(p)) popups.push_back(popup);
  return popups;
}

bool PopupService::IsAnyVisible() const {
  return std::ranges::any_of(Popups(), [](IPopup* p) { return p->IsVisible(); });
}

// Hidden pop-ups are told to disappear too. Popups returns a separate vector, so the loop is not
// disturbed if a pop-up leaves the panel list meanwhile.
void PopupService::HideAll(Seconds delay, Seconds duration) {
  for (IPopup* p : Popups()) p->Disappear(delay, duration);
}

// Looks at the root's own components, not at its children. Empty references and roots without a
// components array are passed over. The result points into the shared template, so the caller does
// not own it.
const eng::TemplateAsset* PopupService::GetPopupTemplateByDialogType(const std::string& dialogType) const {
  for (const auto& t : popupTemplates) {
    if (!t) continue;
    auto components = t->root.find("components");
    if (components == t->root.end() || !components->is_array()) continue;
    for (const auto& c : *components)
      if (c.is_object() && c.contains("dialogType") && c["dialogType"] == dialogType) return t.get();
  }
  return nullptr;
}

} // namespace game
