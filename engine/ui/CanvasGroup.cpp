/*
 * Combines the canvas groups that apply to an object by walking up its parents on every call, with
 * nothing cached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRoles.h"

namespace eng {

ENG_REFLECT(CanvasGroup, Component) {
  f("alpha", &CanvasGroup::alpha);
  f("interactable", &CanvasGroup::interactable);
  f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  f("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effective CanvasGroup::Of(const SceneObject& object) {
  Effective e;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    const CanvasGroup* g = UiFind<const CanvasGroup, kUiGroup>(*o);
    // A disabled group is skipped whole, its ignoreParentGroups included, so the walk carries on
    // to the groups above.
    if (!g || !g->enabled()) continue;
    e.alpha *= g->alpha;
    e.interactable = e.interactable && g->interactable;
    e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    if (g->ignoreParentGroups) break;
  }
  return e;
}

} // namespace eng
