#pragma once
// The room's cameras as the upgrade screens move them: the camera service's
// overview camera, the slot and part cameras, the main camera brain's blend
// and the movement handler's pan and zoom of the overview. The upgrade
// code reaches the cameras only through here.
#include <glm/vec3.hpp>

namespace eng {
class Component;
}

namespace game::UpgradeCameras {

constexpr float kDefaultBlendTime = 2.5f; ///< Seconds of a move when no blend is under way.

// The main camera brain is blending to another camera.
bool IsBlending();
// The duration of the brain's active blend, or kDefaultBlendTime without one.
float BlendTime();
void SetStandardCameraEnabled(bool enabled);
// Switches a virtual camera (a slot's or a part's) on or off; null does nothing.
void SetCameraEnabled(eng::Component* virtualCamera, bool enabled);
void MoveToCenterPoint(float duration);
void MoveToMainCharacter(float duration);
// Zooms the overview to `zoom` (within its limits) over `duration`.
void ZoomWithEase(float zoom, float duration);
void MoveWithEase(const glm::vec3& target, float duration);

} // namespace game::UpgradeCameras
