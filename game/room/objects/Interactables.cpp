// The room's fixtures that react to animations: the door and the window.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Pelno.h"
#include "game/room/objects/DoorInteractable.h"
#include "game/room/objects/InteractableObjectService.h"
#include "game/room/objects/WindowInteractable.h"

namespace game {

ENG_REFLECT(InteractableObjectHandler, eng::Component) { f("referenceIds", &InteractableObjectHandler::referenceIds); }
ENG_REFLECT(DoorInteractable, InteractableObjectHandler) { f("rigidbody", &DoorInteractable::rigidbody); }
ENG_REFLECT(WindowInteractable, InteractableObjectHandler) {}

// Registration follows the enabled state, so a disabled fixture cannot be found by id and does not
// react to new requests.
void InteractableObjectHandler::OnEnable() {
  if (auto* service = Pelno::GetService<InteractableObjectService>()) service->AddInteractableObject(*this);
}

void InteractableObjectHandler::OnDisable() {
  if (auto* service = Pelno::FindService<InteractableObjectService>()) service->RemoveInteractableObject(*this);
}

// CRInteract takes the id by value because the routine runs on after this call returns, when the
// caller's string may be gone.
eng::RoutineHandle InteractableObjectHandler::Interact(const std::string& animID, float preDelay) {
  return StartRoutine(CRInteract(animID, preDelay));
}

namespace {

bool Has(const std::string& id, const char* word) { return id.find(word) != std::string::npos; }

// glm builds a quaternion from Euler angles in radians, hence the conversion: -59 degrees becomes
// about -1.03. Awaiting the tween makes the caller's routine last until the swing ends.
eng::Routine Swing(eng::Transform& t, const glm::vec3& worldAngles, float seconds) {
  co_await eng::Tweens::RotateQuaternion(t, glm::quat(glm::radians(worldAngles)), seconds);
}

} // namespace

// With preDelay 0.5 an opening starts to move at 0.5 + 0.54 = 1.04 seconds and ends at about 2.04;
// a closing has no extra delay. An id with none of the three words waits out preDelay and does
// nothing.
eng::Routine DoorInteractable::CRInteract(std::string animID, float preDelay) {
  co_await eng::WaitSeconds(preDelay);
  if (Has(animID, "open")) {
    co_await eng::WaitSeconds(kOpenDelay);
    co_await Swing(transform(), kOpenAngles, kSwingTime);
  } else if (Has(animID, "close")) {
    co_await Swing(transform(), kClosedAngles, kSwingTime);
  } else if (Has(animID, "break")) {
    if (eng::Rigidbody* body = rigidbody.Get()) {
      // A kinematic body does not respond to forces, so this must come before the push.
      body->isKinematic = false;
      // The direction is the transform's own forward, so it depends on how far the door is swung
      // at that moment.
      body->AddForce(transform().forward() * kBreakPush, eng::ForceMode::Impulse);
    }
  }
}

eng::Routine WindowInteractable::CRInteract(std::string animID, float preDelay) {
  co_await eng::WaitSeconds(preDelay);
  // There are just two cases here, unlike the door: an id without "open" closes the window, even
  // one with "break".
  if (Has(animID, "open")) {
    eng::Transform& t = transform();
    // The window jumps to its open place in one step, keeping its height.
    t.localPosition = {kOpenX, t.localPosition.y, kOpenZ};
    t.SetLocalEulerAngles({0, kOpenYaw, 0});
    // Opening has no tween to await, so this makes the routine last until the next frame.
    co_await eng::NextFrame();
  } else {
    co_await Swing(transform(), kClosedAngles, kCloseTime);
  }
}

} // namespace game
