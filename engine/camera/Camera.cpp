/*
 * Turns a camera's settings and transform into view and projection matrices, and converts points
 * between world, viewport and screen with them. Conversions to the screen go through
 * WorldToViewportPoint; those back to the world go through ScreenPointToRay, which inverts the
 * same matrices. The size of the target and the viewport rectangle feed both directions, so they
 * agree with each other. Enabling and disabling a camera joins it to and removes it from the
 * render world's list, which main() searches.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/model/Platform.h"
#include "engine/render/model/RenderWorld.h"

namespace eng {

ENG_REFLECT(Camera, Component) {
  f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
      "farClipPlane", &Camera::farClipPlane)("orthographic", &Camera::orthographic)(
      "orthographicSize", &Camera::orthographicSize)("clearFlags", &Camera::clearFlags)(
      "backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth)("renderType", &Camera::renderType)(
      "overlayStack", &Camera::overlayStack)("cullingMask", &Camera::cullingMask)("rect", &Camera::rect)(
      "targetTexture", &Camera::targetTexture)("drawShadows", &Camera::drawShadows)("drawEvery", &Camera::drawEvery);
}

Camera* Camera::main() {
  auto* world = CurrentRenderWorld();
  if (!world) return nullptr;
  for (Camera* c : world->cameras)
    if (c->object().tag == "MainCamera") return c;
  return nullptr;
}

glm::vec2 Camera::targetSize() const {
  if (targetTexture)
    return {static_cast<float>(targetTexture->safeWidth()), static_cast<float>(targetTexture->safeHeight())};
  Engine* engine = Engine::TryCurrent();
  // Without a current engine there is no screen to ask, so a fixed portrait size keeps the maths
  // usable.
  return engine ? glm::vec2(engine->Module<Platform>().screenSize()) : glm::vec2(1080, 1920);
}

glm::vec2 Camera::pixelSize() const {
  const glm::vec2 size = targetSize() * glm::vec2(rect.z, rect.w);
  // At least one pixel each way, so a zero-sized viewport cannot make aspect() or ScreenPointToRay
  // divide by zero.
  return glm::max(size, glm::vec2(1));
}

glm::vec2 Camera::ViewportOrigin() const { return targetSize() * glm::vec2(rect.x, rect.y); }

float Camera::aspect() const {
  const glm::vec2 size = pixelSize();
  return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
  // Our world looks along +Z; GL's view space looks along -Z, hence the flip.
  const Transform& t = transform();
  const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t.rotation()));
  // Read from right to left: move the camera to the origin, undo its rotation, then flip z. A
  // point 5 units in front of the camera ends at z = -5. The conjugate is the inverse because the
  // rotation is a unit quaternion.
  return glm::scale(glm::mat4(1), {1, 1, -1}) * inverseRotation * glm::translate(glm::mat4(1), -t.position());
}

glm::mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  // The near plane stays above 0 and the far plane beyond it, since equal planes or a near plane
  // of 0 would break the depth terms of the perspective matrix.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  if (orthographic) {
    // These are half sizes: a half height of 5 at an aspect of 0.5 gives a half width of 2.5.
    const float h = std::max(orthographicSize, 1e-4f), w = h * aspectRatio;
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspectRatio, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1);
  // A point level with the camera has w near 0 in perspective, so a tiny value replaces it before
  // the division.
  const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // The distance is measured along the view axis, not straight to the point. It is negative behind
  // the camera, where a perspective x and y come out mirrored, so callers should check z before
  // using them.
  const float distance = glm::dot(world - transform().position(), transform().forward());
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  const glm::vec2 p = ViewportOrigin() + glm::vec2(v) * pixelSize();
  return {p, v.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // The reverse of the viewport mapping: the left edge gives -1, the middle 0 and the right edge
  // 1.
  const glm::vec2 ndc = (screen - ViewportOrigin()) / pixelSize() * 2.0f - 1.0f;
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  // The same screen point is taken back to the world at both ends of the depth range. Each result
  // must be divided by its own w before the two are subtracted. The ray starts on the near plane,
  // not at the camera's position.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Ray ray = ScreenPointToRay(glm::vec2(screen));
  // Walk along the ray until the distance along the view axis is screen.z.
  const glm::vec3 forward = transform().forward();
  const float along = glm::dot(ray.direction, forward);
  const float start = glm::dot(ray.origin - transform().position(), forward);
  // The ray's origin already lies some way in front, so that part is subtracted. With start 0.1,
  // screen.z 10 and along 0.8, t is 9.9 / 0.8 = 12.375. A ray square to the view axis never gains
  // distance, so its origin is returned.
  const float t = std::abs(along) < 1e-6f ? 0 : (screen.z - start) / along;
  return ray.GetPoint(t);
}

void Camera::AddOverlay(Camera* overlay) {
  // Null, the camera itself and cameras already in the stack are ignored, so no overlay is added
  // twice by this call.
  if (!overlay || overlay == this) return;
  for (const auto& c : overlayStack)
    if (c.Get() == overlay) return;
  overlayStack.emplace_back(overlay);
}

void Camera::RemoveOverlay(Camera* overlay) {
  std::erase_if(overlayStack, [overlay](const Ref<Camera>& c) { return c.Get() == overlay; });
}

void Camera::OnEnable() {
  // The render world may be absent, here and in OnDisable, and then there is no list to change.
  if (auto* world = CurrentRenderWorld()) RenderWorld::Join(world->cameras, this);
}

void Camera::OnDisable() {
  if (auto* world = CurrentRenderWorld()) RenderWorld::Leave(world->cameras, this);
}

} // namespace eng
