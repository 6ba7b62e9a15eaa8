// The camera service gives the overview camera and the main camera's brain;
// the camera movement handler pans and zooms the overview. A room without
// them (a test room) moves nothing and never blends.
#include "game/economy/UpgradeCameras.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/core/Pelno.h"
#include "game/room/cameras/CameraMovementHandler.h"
#include "game/room/cameras/CameraService.h"

namespace game::UpgradeCameras {
namespace {
eng::CameraBrain* Brain() {
  auto* cameras = Pelno::FindService<CameraService>();
  return cameras ? cameras->MainCameraBrain() : nullptr;
}
CameraMovementHandler* Mover() { return Pelno::FindService<CameraMovementHandler>(); }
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

void MoveToCenterPoint(float duration) {
  if (auto* mover = Mover()) mover->MoveToCenterPoint(duration);
}

void MoveToMainCharacter(float duration) {
  if (auto* mover = Mover()) mover->MoveToMainCharacter(duration);
}

void ZoomWithEase(float zoom, float duration) {
  if (auto* mover = Mover()) mover->ZoomWithEase(zoom, duration);
}

void MoveWithEase(const glm::vec3& target, float duration) {
  if (auto* mover = Mover()) mover->MoveWithEase(target, duration, nullptr, 0, eng::Ease::InOutSine, false);
}

} // namespace game::UpgradeCameras
