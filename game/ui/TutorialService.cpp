/*
 * Supplies the canvas that hand tutorials are placed on, and picks the hand tutorials out of the
 * panel service's panels.
 */
#include "game/ui/TutorialService.h"

#include "engine/ui/Canvas.h"
#include "game/ui/PanelService.h"

namespace game {

ENG_REFLECT(TutorialService, eng::Component) { f("handTutorialTemplates", &TutorialService::handTutorialTemplates); }

eng::Canvas* TutorialService::Canvas() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
  // The panel service's canvas is returned but not stored, so a canvas set or added to this object
  // later still takes precedence.
  if (!canvas)
    if (auto* panels = Pelno::FindService<PanelService>()) return panels->Canvas();
  return canvas.Get();
}

void TutorialService::SetCanvas(eng::Canvas* value) { canvas = value; }

std::vector<IHandTutorial*> TutorialService::handTutorials() const {
  std::vector<IHandTutorial*> out;
  if (auto* panels = Pelno::FindService<PanelService>())
    for (IPanel* p : panels->Panels())
      if (auto* t = dynamic_cast<IHandTutorial*>(p)) out.push_back(t);
  return out;
}

} // namespace game
