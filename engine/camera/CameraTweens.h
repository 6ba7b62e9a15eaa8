#pragma once
// Tween shortcut for a camera's field of view (degrees). The tween's target
// is the camera, so it dies with it and KillTarget(&camera) stops it.
#include "engine/camera/Camera.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

inline Tween FieldOfView(Camera& camera, float endDegrees, float duration) {
  Ref<Camera> ref(&camera);
  return To(
      Ref<Object>(&camera), [ref] { return ref ? ref->fieldOfView : 0.0f; },
      [ref](float v) {
        if (ref) ref->fieldOfView = v;
      },
      endDegrees, duration);
}

} // namespace eng::Tweens
