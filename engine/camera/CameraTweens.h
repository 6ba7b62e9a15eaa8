#pragma once
// Tween shortcuts for the field of view (degrees) of a camera or of a
// virtual camera's lens. The tween's target is the camera, so it dies with
// it and KillTarget(&camera) stops it.
#include <type_traits>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

template <class C>
requires std::is_same_v<C, Camera> || std::is_same_v<C, VirtualCamera>
inline Tween FieldOfView(C& camera, float endDegrees, float duration) {
  Ref<C> ref(&camera);
  return To(
      Ref<Object>(&camera), [ref] { return ref ? ref->fieldOfView : 0.0f; },
      [ref](float v) {
        if (ref) ref->fieldOfView = v;
      },
      endDegrees, duration);
}

} // namespace eng::Tweens
