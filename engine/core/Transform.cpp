/*
 * Derives world values by climbing the parent chain on each call and caches nothing, so a change
 * to a parent shows at once and deep objects cost more to read. Setters go the other way: they
 * convert a world value into the parent's space and store only the local fields.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Applied to a point, this scales first, then rotates, then translates.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
  const Transform* p = parent();
  return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  // The parent's matrix is enough, since an object's own rotation and scale do not move its
  // origin.
  return p ? glm::vec3(p->WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  // Needs a parent matrix that can be inverted. With an unrotated parent at x = 10 and scale 2,
  // world x = 14 is stored as 2.
  localPosition = p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is inexact below a rotated, unevenly
// scaled parent.
glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation = glm::quat(glm::radians(d)); }
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(glm::quat(glm::radians(d))); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction to normalize, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

} // namespace eng
