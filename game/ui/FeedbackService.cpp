/*
 * Resolves the canvas for new feedback and picks the live feedback out of the panel service's
 * list; the service keeps no list of its own.
 */
#include "game/ui/FeedbackService.h"

#include "engine/ui/Canvas.h"
#include "game/ui/PanelService.h"

namespace game {

ENG_REFLECT(FeedbackService, eng::Component) { f("feedbackTemplates", &FeedbackService::feedbackTemplates); }

eng::Canvas* FeedbackService::Canvas() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
  if (!canvas)
    if (auto* panels = Pelno::FindService<PanelService>()) return panels->Canvas();
  // The fallback canvas is returned without being stored, so a later call looks again.
  return canvas.Get();
}

void FeedbackService::SetCanvas(eng::Canvas* value) { canvas = value; }

std::vector<IFeedback*> FeedbackService::Feedbacks() const {
  std::vector<IFeedback*> out;
  // Keeps the order of Panels(), which Get relies on when it searches from the back. Inactive
  // objects are left out.
  if (auto* panels = Pelno::FindService<PanelService>())
    for (IPanel* p : panels->Panels())
      if (auto* f = dynamic_cast<IFeedback*>(p); f && p->PanelComponent().object().activeInHierarchy())
        out.push_back(f);
  return out;
}

} // namespace game
