/*
 * Gives props their shared moves: changing parent when picked up or put down, popping in after a
 * delay, and shrinking before being destroyed.
 */
#include "game/room/objects/BaseObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace game {

ENG_REFLECT(BaseObject, eng::Component) { f("destroyIndex", &BaseObject::destroyIndex); }

void BaseObject::TakeObject(eng::SceneObject& parent, int setPos) {
  eng::Transform& t = transform();
  // The local pose must be saved before SetParent, which rewrites it to keep the world pose. With
  // setPos 0, a prop at local (0, 0.1, 0) under its old parent ends at (0, 0.1, 0) under the new
  // one.
  initialLocalPos = t.localPosition;
  initialLocalRot = t.localRotation;
  object().SetParent(&parent, true);
  if (setPos == 0) {
    t.localPosition = initialLocalPos;
    t.localRotation = initialLocalRot;
  }
  // Raised last, so listeners find the prop already under its new parent.
  OnObjectTaken.Raise(key);
}

void BaseObject::PopIn(float delay) { StartRoutine(CRPopIn(delay)); }

eng::Routine BaseObject::CRPopIn(float delay) {
  // Zero scale is set before the wait to hide the prop during the delay. It then becomes 1 on each
  // axis, whatever scale the template had.
  transform().localScale = glm::vec3(0);
  co_await eng::WaitSeconds(delay);
  transform().localScale = glm::vec3(1);
}

void BaseObject::ScaleOutAndDestroy(float seconds) {
  // The callback holds a reference rather than a bare pointer, so a prop destroyed before the
  // tween ends is not destroyed again.
  eng::Ref<eng::SceneObject> self(&object());
  eng::Tweens::Scale(transform(), 0.0f, seconds).SetEase(eng::Ease::InBack).OnComplete([self] {
    if (self) eng::Destroy(self.Get());
  });
}

void BaseObject::ReleaseObject() { object().SetParent(nullptr, true); }

} // namespace game
