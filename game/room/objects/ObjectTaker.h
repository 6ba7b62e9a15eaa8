#pragma once
// A hand that picks props up: a trigger collider on a character's hand,
// with an ObjectHandler on the same object that holds what it took. The
// main character's animation events Take and Release drive it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace game {

class BaseObject;
class ObjectHandler;

class ObjectTaker : public eng::Component, public eng::TriggerReceiver {
public:
  ENG_TYPE(ObjectTaker)

  // setPos 0 snaps the prop to the offset it had under its old parent; any
  // other value keeps where it is in the world.
  void Take(int setPos);
  void Release();
  BaseObject* touched() const { return baseObject.Get(); }

  void OnTriggerEnter(eng::Collider& other) override;

private:
  ObjectHandler* Handler();
  eng::Ref<ObjectHandler> _objectHandler;
  eng::Ref<BaseObject> baseObject; ///< the prop last touched
};

} // namespace game
