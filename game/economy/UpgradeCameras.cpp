// The camera service gives the overview camera and the main camera's brain.
// Until the room has an overview movement handler, the pans and zooms
// change nothing.
#include "game/economy/UpgradeCameras.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/core/Pelno.h"
#include "game/room/cameras/CameraService.h"

namespace game::UpgradeCameras {
namespace {
eng::CameraBrain* Brain() {
  auto* cameras = Pelno::FindService<CameraService>();
  return cameras ? cameras->MainCameraBrain() : nullptr;
}
} // namespace

bool IsBlending() {
  eng::CameraBrain* brain = Brain();
  return brain && brain->IsBlending();
}

float BlendTime() {
  eng::CameraBrain* brain = Brain();
  return brain && brain->IsBlending() ? brain->activeBlendDuration() : kDefaultBlendTime;
}

void SetStandardCameraEnabled(bool enabled) {
  auto* cameras = Pelno::FindService<CameraService>();
  SetCameraEnabled(cameras ? cameras->StandardCamera() : nullptr, enabled);
}

void SetCameraEnabled(eng::Component* virtualCamera, bool enabled) {
  if (virtualCamera) virtualCamera->SetEnabled(enabled);
}

void MoveToCenterPoint(float) {}
void MoveToMainCharacter(float) {}
void ZoomWithEase(float, float) {}
void MoveWithEase(const glm::vec3&, float) {}

} // namespace game::UpgradeCameras
