#pragma once
// A virtual camera: a way of filming the scene that the main camera's brain
// can take over. It does not draw; it works out where a camera would stand,
// where it would look and with what lens, and the brain (CameraBrain.h)
// puts the real camera there, blending when the live virtual camera changes.
//
// Of the enabled virtual cameras the one with the highest priority is live;
// among equals the one enabled last. Each frame the brain updates the
// cameras it films from:
//   - position: with a follow target, the target's position plus
//     `followOffset` (in world axes, or turned with the target's heading),
//     approached with `followDamping`; without one, the object's own;
//   - rotation: with a look-at target, facing it (raised by
//     `lookAtOffset`), approached with
//     `lookAtDamping`; without one, the object's own;
//   - lens: `fieldOfView`;
//   - noise: the channel's profile and gains shake the result.
// Damping is the time in seconds to close all but 1 % of a gap; 0 keeps up
// at once. A camera that has caught up stands exactly still (so a still
// room is not redrawn), and a camera going live starts caught up.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/NoiseProfile.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class Engine;

// What a camera shows: where it stands, where it looks, its lens.
struct CameraState {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60; // vertical, degrees
  bool operator==(const CameraState&) const = default;
  // a at t = 0, b at t = 1 (rotations along the shorter arc).
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// Shake on a virtual camera: a profile and its two gains. No profile, no shake.
struct NoiseChannel {
  std::shared_ptr<const NoiseProfile> profile;
  float amplitudeGain = 1; ///< Multiplies every wave's size. [>= 0]
  float frequencyGain = 1; ///< Multiplies the profile's clock speed. [>= 0]
  double time = 0;         // seconds of the profile's clock played so far
};

enum class FollowSpace : std::uint8_t {
  World,     // the offset is in world axes
  TargetYaw, // the offset turns with the target's heading (about world up)
};

class VirtualCamera : public Component {
public:
  ENG_TYPE(VirtualCamera)

  int priority = 10;                   ///< The highest enabled priority is live. [any]
  Ref<SceneObject> follow;             ///< Stand relative to this; none = stay at the object.
  Ref<SceneObject> lookAt;             ///< Face this; none = keep the object's rotation.
  float fieldOfView = 60;              ///< Vertical lens angle, degrees. [1, 179]
  glm::vec3 followOffset{0, 1.5f, -3}; ///< From the follow target to the camera, world units.
  glm::vec3 lookAtOffset{0};           ///< Added to the look-at target's position (a head, not the feet), world units.
  FollowSpace followSpace = FollowSpace::World;
  glm::vec3 followDamping{0.5f};       ///< Seconds per axis (of followSpace) to catch up. [>= 0]
  float lookAtDamping = 0.3f;          ///< Seconds to turn to the look-at target. [>= 0]
  AssetRef<NoiseProfile> noiseProfile; ///< The shake it starts with; usually none.

  NoiseChannel& noise() { return noise_; }
  const NoiseChannel& noise() const { return noise_; }
  const CameraState& state() const { return state_; }

  // Brain side: advance by `seconds`; `snap` takes the targets at once.
  void UpdateState(float seconds, bool snap = false);
  // When it last became enabled (live order among equal priorities).
  std::uint64_t enabledOrder() const { return enabledOrder_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  glm::vec3 DesiredPosition() const;
  glm::quat DesiredRotation(const glm::vec3& from) const;

  NoiseChannel noise_;
  CameraState raw_;   // before noise
  CameraState state_; // with noise
  bool hasState_ = false;
  std::uint64_t enabledOrder_ = 0;
};

// The enabled virtual cameras of the current engine. An engine module.
class VirtualCameraList {
public:
  explicit VirtualCameraList(Engine&) {}
  static VirtualCameraList* Find();

  const std::vector<VirtualCamera*>& cameras() const { return cameras_; }
  // The live one: highest priority, then the one enabled last; null when none.
  VirtualCamera* Live() const;

  std::uint64_t Join(VirtualCamera* camera);
  void Leave(VirtualCamera* camera);

private:
  std::vector<VirtualCamera*> cameras_;
  std::uint64_t order_ = 0;
};

} // namespace eng

ENG_ENUM_NAMES(eng::FollowSpace, {{eng::FollowSpace::World, "World"}, {eng::FollowSpace::TargetYaw, "TargetYaw"}});
