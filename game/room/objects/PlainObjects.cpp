// The props that pop in: a plain one, the microphone and the fire
// extinguisher (the last two come loose on their rigid bodies).
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/room/objects/FireExtinguisherObject.h"
#include "game/room/objects/GeneralObject.h"
#include "game/room/objects/MicrophoneObject.h"

namespace game {

ENG_REFLECT(GeneralObject, BaseObject) { f("initDelay", &GeneralObject::initDelay); }
ENG_REFLECT(MicrophoneObject, BaseObject) { f("initDelay", &MicrophoneObject::initDelay); }
ENG_REFLECT(FireExtinguisherObject, BaseObject) { f("initDelay", &FireExtinguisherObject::initDelay); }

namespace {

eng::Rigidbody* BodyOf(eng::Component& prop, eng::Ref<eng::Rigidbody>& cached) {
  if (!cached) cached = prop.GetComponent<eng::Rigidbody>();
  return cached.Get();
}

// Comes loose: off its parent, where it is, and at the mercy of physics.
eng::Rigidbody* Loosen(eng::Component& prop, eng::Ref<eng::Rigidbody>& cached) {
  prop.object().SetParent(nullptr, true);
  eng::Rigidbody* body = BodyOf(prop, cached);
  if (body) body->isKinematic = false;
  return body;
}

} // namespace

void GeneralObject::Init() {
  duration = 0;
  PopIn(initDelay);
}

void GeneralObject::Destroy() {
  duration = 0;
  eng::Destroy(&object());
}

eng::Rigidbody* MicrophoneObject::Body() { return BodyOf(*this, _rigidbody); }

void MicrophoneObject::Init() {
  duration = 0;
  PopIn(initDelay);
}

void MicrophoneObject::Destroy() {
  duration = 0;
  if (eng::Rigidbody* body = Loosen(*this, _rigidbody)) body->AddForce(kPush, eng::ForceMode::Impulse);
}

eng::Rigidbody* FireExtinguisherObject::Body() { return BodyOf(*this, _rigidbody); }

void FireExtinguisherObject::Init() {
  duration = 0;
  PopIn(initDelay);
}

void FireExtinguisherObject::Destroy() {
  duration = 0;
  Loosen(*this, _rigidbody);
}

} // namespace game
