/*
 * Works in late update on a running debt, `remainingDelta`: finger movement adds to it, and each
 * frame pays part of it into the object's local position. Dampening sets the share paid, and
 * inertia slows the payment once no fingers count. The debt outlives the touch, which is what
 * makes the object glide.
 */
#include "game/room/cameras/DragObjectMover.h"

#include <glm/common.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

void FingerFilter::Reflect(eng::Fields<FingerFilter>& f) {
  f("ignoreStartedOverGui", &FingerFilter::ignoreStartedOverGui)("requiredFingerCount",
                                                                 &FingerFilter::requiredFingerCount);
}

void ScreenDepthSettings::Reflect(eng::Fields<ScreenDepthSettings>& f) {
  f("normal", &ScreenDepthSettings::normal)("distance", &ScreenDepthSettings::distance);
}

ENG_REFLECT(DragObjectMover, eng::Component) {
  f("dragObject", &DragObjectMover::dragObject)("Use", &DragObjectMover::Use)(
      "ScreenDepth", &DragObjectMover::ScreenDepth)("Sensitivity", &DragObjectMover::Sensitivity)(
      "Dampening", &DragObjectMover::Dampening)("Inertia", &DragObjectMover::Inertia)("clamp", &DragObjectMover::clamp)(
      "minX", &DragObjectMover::minX)("maxX", &DragObjectMover::maxX)("minZ", &DragObjectMover::minZ)(
      "maxZ", &DragObjectMover::maxZ)("camera", &DragObjectMover::camera);
}

namespace {
constexpr float kRestDistance = 1e-4f; // world units
} // namespace

void DragObjectMover::OnLateUpdate() {
  eng::SceneObject* moved = dragObject.Get();
  if (!moved) return;
  const eng::Input& input = eng::Engine::Current().Module<eng::Input>();
  auto fingers = input.GetFingers(Use.ignoreStartedOverGui, false);
  // A wrong finger count is treated as no fingers: with 1 required, a second finger stops the drag
  // and the glide takes over.
  if (Use.requiredFingerCount > 0 && static_cast<int>(fingers.size()) != Use.requiredFingerCount) fingers.clear();

  // 1-3. The fingers' movement moves the object the other way, on the plane.
  eng::Transform& t = moved->transform();
  const glm::vec3 p0 = t.localPosition;
  eng::Camera* view = camera ? camera.Get() : eng::Camera::main();
  if (!fingers.empty() && view) {
    const glm::mat4 viewProjection = view->ProjectionMatrix() * view->ViewMatrix();
    // A zero normal cannot be normalized, so up is used instead.
    const glm::vec3 normal =
        glm::length(ScreenDepth.normal) > 0 ? glm::normalize(ScreenDepth.normal) : glm::vec3(0, 1, 0);
    const glm::vec3 plane = transform().position() + normal * ScreenDepth.distance;
    if (auto delta =
            eng::ScreenToWorld::DeltaOnPlane(eng::Input::LastScreenCenter(fingers), eng::Input::ScreenCenter(fingers),
                                             view->targetSize(), viewProjection, plane, normal))
      t.Translate(-*delta * Sensitivity);
  }
  // Translate moved the object only to measure the step in local space; `next` replaces that
  // position below.
  remainingDelta += t.localPosition - p0;
  // 4-5. Smooth: apply a share of what is left, within the limits.
  const float factor = eng::Input::DampenFactor(Dampening, eng::Time::deltaTime());
  glm::vec3 newDelta = glm::mix(remainingDelta, glm::vec3(0), factor);
  // What is left of a glide ends exactly, so the camera comes to rest.
  if (glm::length(newDelta) < kRestDistance) newDelta = glm::vec3(0);
  // With 10 left and a factor of 0.25, newDelta is 7.5 and the object moves 2.5 this frame.
  glm::vec3 next = p0 + remainingDelta - newDelta;
  if (clamp) {
    next.x = glm::clamp(next.x, minX, maxX);
    next.z = glm::clamp(next.z, minZ, maxZ);
  }
  t.localPosition = next;
  // 6-7. Without fingers, inertia keeps some of the glide going.
  if (fingers.empty() && Inertia > 0 && Dampening > 0) newDelta = glm::mix(newDelta, remainingDelta, Inertia);
  remainingDelta = newDelta;
}

} // namespace game
