// Until the room has a camera service and an overview camera, the moves
// change nothing and take no time.
#include "game/economy/UpgradeCameras.h"

#include "engine/core/Component.h"

namespace game::UpgradeCameras {

bool IsBlending() { return false; }
float BlendTime() { return kDefaultBlendTime; }
void SetStandardCameraEnabled(bool) {}
void SetCameraEnabled(eng::Component* virtualCamera, bool enabled) {
  if (virtualCamera) virtualCamera->SetEnabled(enabled);
}
void MoveToCenterPoint(float) {}
void MoveToMainCharacter(float) {}
void ZoomWithEase(float, float) {}
void MoveWithEase(const glm::vec3&, float) {}

} // namespace game::UpgradeCameras
