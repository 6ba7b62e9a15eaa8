/*
 * Computes where each virtual camera wants to be and which of them is live. UpdateState finds the
 * position first, then the rotation from that position, then adds noise. raw_ holds the damped
 * result without noise and is what the next update continues from, while state_ is what others
 * see. Enabled cameras sit in VirtualCameraList, which picks the live one by priority and then by
 * how recently it was enabled.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

ENG_REFLECT(VirtualCamera, Component) {
  f("priority", &VirtualCamera::priority)("follow", &VirtualCamera::follow)("lookAt", &VirtualCamera::lookAt)(
      "fieldOfView", &VirtualCamera::fieldOfView)("followOffset", &VirtualCamera::followOffset)(
      "followSpace", &VirtualCamera::followSpace)("followDamping", &VirtualCamera::followDamping)(
      "lookAtOffset", &VirtualCamera::lookAtOffset)("lookAtDamping", &VirtualCamera::lookAtDamping)(
      "noiseProfile", &VirtualCamera::noiseProfile);
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  // The ends return the inputs untouched, so no rounding creeps in and a t outside 0..1 does not
  // overshoot.
  if (t <= 0) return a;
  if (t >= 1) return b;
  return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

namespace {

// ln(100): after `damping` seconds 1 % of a gap is left.
constexpr float kLogResidual = 4.6051702f;
// Gaps below these are closed at once, so a camera that has caught up stands exactly still.
constexpr float kPositionSnap = 1e-4f;
constexpr float kAngleSnap = 1e-5f; // radians

// Returns how much of the gap to close in this step. With a damping of 1 second, a gap of 10
// closes by 9 in half a second and by 9.9 in a full one. Two half steps leave the same 0.1 as one
// full step, so the frame rate does not change the motion. No damping closes the whole gap; no
// time closes none.
float Approach(float gap, float damping, float seconds) {
  if (damping <= 0 || seconds <= 0) return damping <= 0 ? gap : 0;
  return gap * (1 - std::exp(-kLogResidual * seconds / damping));
}

// Takes just the turn about the vertical axis, so a target that tilts does not swing the camera up
// or down. Facing +X gives 90 degrees.
glm::quat Heading(const SceneObject& target) {
  const glm::vec3 forward = target.transform().forward();
  return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
}

glm::quat Facing(const glm::vec3& direction, const glm::quat& fallback) {
  // A camera sitting on its target has no direction to face, and normalizing a zero vector would
  // divide by zero.
  if (glm::length(direction) < 1e-6f) return fallback;
  const glm::vec3 d = glm::normalize(direction);
  // Straight up or down has no heading; keep the fallback's roll-free up.
  const glm::vec3 up = std::abs(d.y) > 0.9999f ? fallback * glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The left-handed version matches a world that looks along +Z.
  return glm::quatLookAtLH(d, up);
}

} // namespace

void VirtualCamera::OnCreate() {
  // A profile already set on the noise channel wins over the serialized one.
  if (noiseProfile && !noise_.profile) noise_.profile = noiseProfile.shared();
}

void VirtualCamera::OnEnable() {
  // Each enable takes a new number, so switching a camera off and on makes it the newest among
  // equals.
  enabledOrder_ = Engine::Current().Module<VirtualCameraList>().Join(this);
  hasState_ = false; // a camera going live starts caught up
}

void VirtualCamera::OnDisable() {
  if (auto* list = VirtualCameraList::Find()) list->Leave(this);
}

glm::vec3 VirtualCamera::DesiredPosition() const {
  const SceneObject* target = follow.Get();
  if (!target) return transform().position();
  // For a target facing +X, an offset of (0, 2, -5) in its yaw space becomes (-5, 2, 0) in the
  // world: still behind it.
  const glm::vec3 offset = followSpace == FollowSpace::World ? followOffset : Heading(*target) * followOffset;
  return target->transform().position() + offset;
}

// The aim is taken from the position passed in, which is the damped one, so the target stays in
// view while the camera lags behind.
glm::quat VirtualCamera::DesiredRotation(const glm::vec3& from) const {
  const SceneObject* target = lookAt.Get();
  if (!target) return transform().rotation();
  return Facing(target->transform().position() + lookAtOffset - from, transform().rotation());
}

void VirtualCamera::UpdateState(float seconds, bool snap) {
  // The first update after enabling also snaps, because raw_ may date from before the camera was
  // disabled.
  snap = snap || !hasState_;
  hasState_ = true;
  // Position, damped per axis of the follow space.
  const glm::vec3 desired = DesiredPosition();
  glm::vec3 position = desired;
  if (!snap && follow) {
    const glm::quat space = followSpace == FollowSpace::TargetYaw ? Heading(*follow.Get()) : glm::quat(1, 0, 0, 0);
    // The gap is turned into the follow space so that each damping value acts on its own axis
    // there, such as sideways or along the target's heading. The step is turned back to the world
    // below.
    const glm::vec3 gap = glm::inverse(space) * (desired - raw_.position);
    const glm::vec3 step{Approach(gap.x, followDamping.x, seconds), Approach(gap.y, followDamping.y, seconds),
                         Approach(gap.z, followDamping.z, seconds)};
    position = raw_.position + space * step;
    if (glm::length(desired - position) < kPositionSnap) position = desired;
  }
  // Rotation, damped as one turn.
  const glm::quat wanted = DesiredRotation(position);
  glm::quat rotation = wanted;
  if (!snap && lookAt && lookAtDamping > 0) {
    // The same decay as Approach, used as a share of the turn: half a second at a damping of 1
    // gives 0.9.
    const float t = 1 - std::exp(-kLogResidual * std::max(seconds, 0.0f) / lookAtDamping);
    rotation = glm::slerp(raw_.rotation, wanted, t);
    // The inner absolute value is needed because a quaternion and its negative are the same
    // rotation.
    if (std::abs(1 - std::abs(glm::dot(rotation, wanted))) < kAngleSnap * kAngleSnap) rotation = wanted;
  }
  // Normalizing keeps small errors from building up, as this rotation feeds the next update. The
  // field of view is taken as it is, with no damping.
  raw_ = {position, glm::normalize(rotation), fieldOfView};
  state_ = raw_;
  // Noise shakes the result without feeding back into the damping.
  if (noise_.profile && noise_.amplitudeGain != 0) {
    // The noise clock runs just while a profile is set and the amplitude gain is not 0. It adds up
    // scaled steps, so changing the frequency gain alters the speed without a jump in phase.
    noise_.time += static_cast<double>(seconds) * noise_.frequencyGain;
    const NoiseProfile::Offset offset = noise_.profile->Sample(noise_.time);
    // The raw rotation turns the offset from the camera's own axes into the world. Multiplying the
    // shake on the right below likewise tilts the camera about its own axes.
    state_.position += raw_.rotation * (offset.position * noise_.amplitudeGain);
    state_.rotation = raw_.rotation * glm::quat(glm::radians(offset.euler * noise_.amplitudeGain));
  }
}

VirtualCameraList* VirtualCameraList::Find() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<VirtualCameraList>() : nullptr;
}

VirtualCamera* VirtualCameraList::Live() const {
  VirtualCamera* best = nullptr;
  // Order numbers are not shared, so a tie in priority has one winner whatever the order of the
  // list. An empty list gives null.
  for (VirtualCamera* c : cameras_)
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->enabledOrder() > best->enabledOrder()))
      best = c;
  return best;
}

std::uint64_t VirtualCameraList::Join(VirtualCamera* camera) {
  // Joining twice adds no second entry, but it still hands out a newer number.
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
  return ++order_;
}

void VirtualCameraList::Leave(VirtualCamera* camera) { std::erase(cameras_, camera); }

} // namespace eng
