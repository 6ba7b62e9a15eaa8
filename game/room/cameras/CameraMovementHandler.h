#pragma once
// Pans and zooms the overview camera in room-upgrade mode: by tweens (fly
// to a point, to the streamer, zoom to a factor) and by the player's drag
// (DragObjectMover on the same object, which moves `cameraTarget`) and
// pinch. Zoom factors scale the overview camera's follow offset: 1 is the
// authored framing, larger is farther away along the same line.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/core/BaseService.h"

namespace eng {
class Camera;
class SceneObject;
class VirtualCamera;
} // namespace eng

namespace game {

class DragObjectMover;

// Two-finger pinch (or Ctrl + wheel): each frame's change of spread while enabled.
class MultiPinch : public eng::Component {
public:
  ENG_TYPE(MultiPinch)
  bool ignoreStartedOverGui = true;
  eng::Event<float> OnPinch; ///< this frame's scale: > 1 fingers apart, < 1 together
  void OnUpdate() override;
};

class CameraMovementHandler : public BaseService<CameraMovementHandler> {
public:
  ENG_TYPE(CameraMovementHandler)

  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::VirtualCamera> standardCamera;
  eng::Ref<eng::SceneObject> cameraTarget; ///< what the overview camera follows; panning moves it
  eng::Ref<eng::SceneObject> centerPoint;  ///< the room's centre
  float maxZoomValue = 2;                  ///< farthest zoom factor [> 0]
  float minZoomValue = 0.5f;               ///< closest zoom factor [> 0, <= max]
  float zoomSpeed = 0.5f;                  ///< zoom factor change per unit of AdjustZoom [>= 0]

  eng::Camera* MainCamera() const { return mainCamera.Get(); }
  eng::VirtualCamera* StandardCamera() const { return standardCamera.Get(); }
  float MaxZoomValue() const { return maxZoomValue; }
  float MinZoomValue() const { return minZoomValue; }
  float ZoomSpeed() const { return zoomSpeed; }
  float CurrentZoomValue() const { return currentZoomValue; }
  bool IsMoveActive() const;
  bool IsZoomActive() const;
  bool IsActive() const { return IsMoveActive() && IsZoomActive(); }
  void SetActive(bool active);

  void Initialize() override;

  // Moves cameraTarget to `target` over durationOrSpeed seconds (or at that
  // many units per second); the tween's id is cameraTarget.
  eng::Tween MoveWithEase(glm::vec3 target, float durationOrSpeed = 30, std::function<void()> onComplete = nullptr,
                          float delay = 0, eng::Ease ease = eng::Ease::InOutSine, bool isSpeedBased = false);
  eng::Tween MoveToCenterPoint(float duration = 2.5f);
  eng::Tween MoveToMainCharacter(float duration = 2.5f);
  // Tweens the zoom factor to `delta` (clamped to the limits unless ignoreConstraints).
  eng::Tween ZoomWithEase(float delta, float duration = 1, bool ignoreConstraints = false);
  // A positive delta brings the camera closer.
  void AdjustZoom(float delta);
  void SetZoom();

private:
  eng::VirtualCamera* standardCameraTransposer = nullptr; // the overview camera's follow offset lives on it
  glm::vec3 initialFollowOffset{0};
  float currentZoomValue = 1;
  eng::Ref<DragObjectMover> dragObjectMover;
  eng::Ref<MultiPinch> multiPinch;
};

} // namespace game
