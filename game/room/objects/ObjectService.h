#pragma once
// The room's prop places (ObjectHandlers, in the room and on characters),
// asked all at once: show or remove the props bound to a key, and how long
// to wait for them. Handlers are asked in the order they registered.
#include <string>
#include <vector>

#include "game/core/BaseService.h"

namespace game {

class ObjectHandler;

class ObjectService : public BaseService<ObjectService> {
public:
  ENG_TYPE(ObjectService)

  const std::vector<ObjectHandler*>& ObjectHandlers() const { return objectHandlers; }
  void AddObject(ObjectHandler& handler);
  void RemoveObject(ObjectHandler& handler);

  void AddObjectByKey(const std::string& key);
  void RemoveObjectByKey(const std::string& key);
  // Seconds to wait after adding or removing by key: the largest of the
  // handlers' durations, -1 when no handler is registered.
  float GetTweenDuration(const std::string& id) const;

  void Initialize() override;

private:
  std::vector<ObjectHandler*> objectHandlers;
};

} // namespace game
