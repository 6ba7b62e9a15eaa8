/*
 * Keeps plain pointers to the enabled fixtures in the order they registered. Fixtures add and
 * remove themselves as they are enabled and disabled, and must be removed before they go, because
 * the lookup dereferences the pointers.
 */
#include "game/room/objects/InteractableObjectService.h"

#include <algorithm>

#include "game/room/objects/InteractableObjectHandler.h"

namespace game {

ENG_REFLECT(InteractableObjectService, eng::Component) {}

// Empties the list, so it has to run before the fixtures register.
void InteractableObjectService::Initialize() { handlers.clear(); }

void InteractableObjectService::AddInteractableObject(InteractableObjectHandler& handler) {
  handlers.push_back(&handler);
}

// Erases all equal pointers, so one removal also undoes a double registration; an unregistered
// handler changes nothing.
void InteractableObjectService::RemoveInteractableObject(InteractableObjectHandler& handler) {
  std::erase(handlers, &handler);
}

InteractableObjectHandler* InteractableObjectService::GetInteractableObjectByID(const std::string& id) const {
  for (InteractableObjectHandler* h : handlers)
    if (std::find(h->referenceIds.begin(), h->referenceIds.end(), id) != h->referenceIds.end()) return h;
  return nullptr;
}

} // namespace game
