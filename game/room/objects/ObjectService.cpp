/*
 * Passes a key to every registered handler and combines their waiting times. Handlers add
 * themselves in OnEnable and remove themselves in OnDisable; the list holds plain pointers and
 * owns nothing. Callers add or remove by key first, then ask GetTweenDuration how long to wait.
 */
#include "game/room/objects/ObjectService.h"

#include <algorithm>

#include "game/room/objects/ObjectHandler.h"

namespace game {

ENG_REFLECT(ObjectService, eng::Component) {}

void ObjectService::Initialize() { objectHandlers.clear(); }

void ObjectService::AddObject(ObjectHandler& handler) { objectHandlers.push_back(&handler); }

void ObjectService::RemoveObject(ObjectHandler& handler) { std::erase(objectHandlers, &handler); }

void ObjectService::AddObjectByKey(const std::string& key) {
  // A prop's Init may register another handler: walk a snapshot.
  const auto handlers = objectHandlers;
  for (ObjectHandler* h : handlers) h->AddObjectWithAnimationKey(key);
}

void ObjectService::RemoveObjectByKey(const std::string& key) {
  const auto handlers = objectHandlers;
  for (ObjectHandler* h : handlers) h->RemoveObjectWithAnimationKey(key);
}

// A handler without the id answers with its tweenTime, which RemoveObjectByKey has just set to 0
// there. With answers 0, 0.65 and 0.2 the result is 0.65.
float ObjectService::GetTweenDuration(const std::string& id) const {
  float longest = -1;
  for (const ObjectHandler* h : objectHandlers) longest = std::max(longest, h->GetTweenDuration(id));
  return longest;
}

} // namespace game
