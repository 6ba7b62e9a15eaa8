#pragma once
// Drag to pan: the fingers' movement over the room, turned into a world
// movement on the floor's plane through this object, moves `dragObject`
// the other way (the room slides under the finger), smoothed by
// `Dampening`, gliding on by `Inertia` after the fingers lift, and kept
// inside the local limits when `clamp` is set. Runs after every frame's
// updates. Fingers that began over the UI do not drag.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class Camera;
}

namespace game {

// Which fingers drive a drag.
struct FingerFilter {
  bool ignoreStartedOverGui = true; ///< fingers that touched down on the UI do not count
  int requiredFingerCount = 0;      ///< exactly this many fingers, 0 = any number [>= 0]
  static void Reflect(eng::Fields<FingerFilter>& f);
};

// Screen movement to world movement: on the plane through this object
// (raised by `distance`) facing `normal`.
struct ScreenDepthSettings {
  glm::vec3 normal{0, 1, 0};
  float distance = 0; ///< world units along the normal from this object [any]
  static void Reflect(eng::Fields<ScreenDepthSettings>& f);
};

class DragObjectMover : public eng::Component {
public:
  ENG_TYPE(DragObjectMover)

  eng::Ref<eng::SceneObject> dragObject;
  FingerFilter Use;
  ScreenDepthSettings ScreenDepth;
  float Sensitivity = 1; ///< world movement per unit of finger movement [any]
  float Dampening = -1;  ///< smoothing rate; below 0 moves at once [any]
  float Inertia = 0;     ///< share of the glide kept after the fingers lift [0, 1]
  bool clamp = false;
  float minX = -1, maxX = 1, minZ = -1, maxZ = 1; ///< local limits of dragObject, world units

  // The camera that sees the fingers; the main camera when not set.
  eng::Ref<eng::Camera> camera;

  void OnLateUpdate() override;

private:
  glm::vec3 remainingDelta{0};
};

} // namespace game
