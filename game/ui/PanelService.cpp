/*
 * Keeps weak entries for panels in the order they were added and hands out the living ones as
 * interface pointers. Add and Remove also sweep out dead entries and raise the version counter
 * that watchers compare.
 */
#include "game/ui/PanelService.h"

#include <algorithm>

#include "engine/core/StdCompat.h"
#include "engine/ui/Canvas.h"

namespace game {

ENG_REFLECT(PanelService, eng::Component) { f("panelTemplates", &PanelService::panelTemplates); }

void PanelService::Initialize() { Canvas(); }

eng::Canvas* PanelService::Canvas() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
  return canvas.Get();
}

void PanelService::SetCanvas(eng::Canvas* value) { canvas = value; }

// Dead entries are skipped here, not erased; the next Add or Remove drops them.
std::vector<IPanel*> PanelService::Panels() const {
  std::vector<IPanel*> live;
  for (const auto& ref : panels)
    if (auto* panel = dynamic_cast<IPanel*>(ref.Get())) live.push_back(panel);
  return live;
}

// Adding a listed panel again keeps its place and makes no second entry, yet the version still
// rises, so a new version can come with an unchanged list.
void PanelService::Add(IPanel* panel) {
  if (!panel) return;
  eng::Component* component = &panel->PanelComponent();
  ++version_;
  std::erase_if(panels, [](const auto& ref) { return !ref; });
  if (std::ranges::find(panels, component, &eng::Ref<eng::Component>::Get) == panels.end())
    panels.emplace_back(component);
}

void PanelService::Remove(IPanel* panel) {
  if (!panel) return;
  eng::Component* component = &panel->PanelComponent();
  ++version_;
  std::erase_if(panels, [component](const auto& ref) { return !ref || ref.Get() == component; });
}

bool PanelService::IsAnyVisible() const {
  return std::ranges::any_of(Panels(), [](IPanel* p) { return p->IsVisible(); });
}

} // namespace game
