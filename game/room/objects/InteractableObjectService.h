#pragma once
// The room's fixtures that react to animations, found by reference id.
#include <string>
#include <vector>

#include "game/core/BaseService.h"

namespace game {

class InteractableObjectHandler;

class InteractableObjectService : public BaseService<InteractableObjectService> {
public:
  ENG_TYPE(InteractableObjectService)

  const std::vector<InteractableObjectHandler*>& InteractableObjectHandlers() const { return handlers; }
  void AddInteractableObject(InteractableObjectHandler& handler);
  void RemoveInteractableObject(InteractableObjectHandler& handler);
  // The first registered handler that lists `id` exactly; null when none.
  InteractableObjectHandler* GetInteractableObjectByID(const std::string& id) const;

  void Initialize() override;

private:
  std::vector<InteractableObjectHandler*> handlers;
};

} // namespace game
