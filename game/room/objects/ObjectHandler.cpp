/*
 * Keeps at most one live prop per key. AddFrom finds the definition for a key, instantiates its
 * template as a child, and records it in preObjects, the map that every later lookup goes through.
 * An entry leaves that map either by removal, which destroys the prop, or by GiveObject, which
 * only lets go of it because someone else has it now. tweenTime outlives a removed prop so that
 * callers can still ask how long to wait for it.
 */
#include "game/room/objects/ObjectHandler.h"

#include <algorithm>

#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/room/objects/BaseObject.h"
#include "game/room/objects/ObjectService.h"

namespace game {

void ObjectDefinition::Reflect(eng::Fields<ObjectDefinition>& f) {
  f("keys", &ObjectDefinition::keys)("objectToInitialize", &ObjectDefinition::objectToInitialize);
}

ENG_REFLECT(ObjectHandler, eng::Component) {
  f("objects", &ObjectHandler::objects)("showInitialSettings", &ObjectHandler::showInitialSettings)(
      "initialKey", &ObjectHandler::initialKey)("initialObjects", &ObjectHandler::initialObjects);
}

// Registration happens on each enable, because OnDisable undoes it. registeredOnce_ limits only
// the initial prop to the first enable, so a prop removed earlier does not come back when the
// handler is switched off and on.
void ObjectHandler::OnEnable() {
  if (auto* service = Pelno::GetService<ObjectService>()) service->AddObject(*this);
  if (registeredOnce_) return;
  registeredOnce_ = true;
  if (!initialKey.empty()) InitObjects(initialKey);
}

void ObjectHandler::OnDisable() {
  if (auto* service = Pelno::FindService<ObjectService>()) service->RemoveObject(*this);
}

BaseObject* ObjectHandler::Held(const std::string& key) const {
  auto it = preObjects.find(key);
  return it == preObjects.end() ? nullptr : it->second.Get();
}

void ObjectHandler::AddObjectWithAnimationKey(const std::string& key) { AddFrom(objects, key); }

void ObjectHandler::InitObjects(const std::string& key) { AddFrom(initialObjects, key); }

void ObjectHandler::AddFrom(const std::vector<ObjectDefinition>& definitions, const std::string& key) {
  // A second add for a key already shown changes nothing: no new copy is made and the prop's
  // destroyIndex is left alone.
  if (Held(key)) return;
  auto it = std::find_if(definitions.begin(), definitions.end(), [&](const ObjectDefinition& d) {
    return std::find(d.keys.begin(), d.keys.end(), key) != d.keys.end();
  });
  // The search ends at the first definition listing the key. If that one has no template, nothing
  // is shown, even when a later definition lists the same key.
  if (it == definitions.end() || !it->objectToInitialize) return;
  eng::SceneObject* copy = eng::Instantiate(*it->objectToInitialize, &object());
  auto* prop = copy ? copy->GetComponent<BaseObject>() : nullptr;
  if (!prop) {
    eng::Log::Error("ObjectHandler '" + object().name + "': the prop for key '" + key + "' (" +
                    it->objectToInitialize.path() + ") has no BaseObject");
    if (copy) eng::Destroy(copy);
    return;
  }
  // The key must be set before Init, since a prop may choose its content by it, as
  // TableObject::Init does with its sub-objects.
  prop->SetKey(key);
  prop->Init();
  eng::Ref<ObjectHandler> self(this);
  takenConnections_[key] = prop->OnObjectTaken.Subscribe([self](const std::string& taken) {
    if (self) self->GiveObject(taken);
  });
  preObjects[key] = prop;
}

void ObjectHandler::RemoveObjectWithAnimationKey(const std::string& key) {
  BaseObject* prop = Held(key);
  if (!prop) {
    // Drops an entry whose prop is already gone, and zeroes tweenTime so that callers do not wait
    // for an earlier removal.
    preObjects.erase(key);
    tweenTime = 0;
    return;
  }
  prop->MinusIndex();
  // The prop stays held while its count is above zero, so one key may need several removals.
  if (prop->destroyIndex > 0) return;
  preObjects.erase(key);
  prop->Destroy();
  // Read after Destroy, because the props set a new duration there. A table's goes from 0.4 + 0.2
  // = 0.6 seconds to 0.2.
  tweenTime = prop->GetTweenDuration();
}

float ObjectHandler::GetTweenDuration(const std::string& key) const {
  if (BaseObject* prop = Held(key)) return prop->GetTweenDuration();
  return tweenTime;
}

// Records a prop made elsewhere, without subscribing to its OnObjectTaken. A live prop already
// held under the key keeps its place.
void ObjectHandler::TakeObject(const std::string& key, BaseObject& baseObject) {
  if (!Held(key)) preObjects[key] = &baseObject;
}

void ObjectHandler::GiveObject(const std::string& key) {
  if (preObjects.erase(key) == 0) return;
  if (auto it = takenConnections_.find(key); it != takenConnections_.end()) {
    it->second.Disconnect();
    takenConnections_.erase(it);
  }
}

} // namespace game
