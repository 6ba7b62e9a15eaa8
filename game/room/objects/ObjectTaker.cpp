/*
 * Remembers the prop whose collider last entered the trigger and moves it in and out of the hand.
 * Take and Release each tell the prop first, then update the ObjectHandler beside this component,
 * if there is one, under the prop's key. With no prop remembered, both do nothing.
 */
#include "game/room/objects/ObjectTaker.h"

#include "engine/core/SceneObject.h"
#include "game/room/objects/BaseObject.h"
#include "game/room/objects/ObjectHandler.h"

namespace game {

ENG_REFLECT(ObjectTaker, eng::Component) {}

ObjectHandler* ObjectTaker::Handler() {
  if (!_objectHandler) _objectHandler = GetComponent<ObjectHandler>();
  return _objectHandler.Get();
}

void ObjectTaker::OnTriggerEnter(eng::Collider& other) { baseObject = other.GetComponent<BaseObject>(); }

void ObjectTaker::Take(int setPos) {
  BaseObject* prop = baseObject.Get();
  if (!prop) return;
  prop->TakeObject(object(), setPos);
  if (ObjectHandler* hand = Handler()) hand->TakeObject(prop->key, *prop);
}

// baseObject stays set, so the same prop can be taken again without a new touch.
void ObjectTaker::Release() {
  BaseObject* prop = baseObject.Get();
  if (!prop) return;
  prop->ReleaseObject();
  if (ObjectHandler* hand = Handler()) hand->GiveObject(prop->key);
}

} // namespace game
