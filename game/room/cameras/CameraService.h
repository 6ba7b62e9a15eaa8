#pragma once
// Which virtual camera films the room, and what it does: follow and look
// at targets, zoom the lens in and out, shake.
//
// Exactly one virtual camera is made live at a time through SetVirtualCamera:
// the previous one is disabled (and, unless it is the follower camera, its
// targets are cleared when asked), the new one enabled, and the main
// camera's brain blends to it. Cameras enabled by other code (the overview
// camera in room-upgrade mode) stay enabled until that code disables them.
//
// A shake by id picks the first noise definition whose id contains the
// given text (case-sensitive; "" picks the first) and fades its gains from
// 1 to 0 over the duration, then removes the noise. An id that matches no
// definition shakes with the default profile and logs a warning. The manual
// shake (StartShake, SetShakeSettings, StopShake) is separate from those.
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/NoiseProfile.h"
#include "engine/core/Assets.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"

namespace eng {
class Camera;
class CameraBrain;
class SceneObject;
class VirtualCamera;
struct NoiseChannel;
} // namespace eng

namespace game {

struct NoiseSettingsDefination {
  eng::AssetRef<eng::NoiseProfile> noiseSetting;
  std::string id; ///< what ShakeActiveCameraByID looks for (by substring)
  static void Reflect(eng::Fields<NoiseSettingsDefination>& f);
};

class CameraService : public BaseService<CameraService> {
public:
  ENG_TYPE(CameraService)
  static constexpr const char* kZoomTweenId = "zoomInOut";
  static constexpr const char* kNoShakingCam = "There is no active shaking cam";

  eng::Ref<eng::VirtualCamera> characterFollowerCamera; ///< follows the main character
  eng::Ref<eng::VirtualCamera> standardCamera;          ///< the room overview (room upgrades)
  eng::AssetRef<eng::NoiseProfile> defaultNoiseSetting; ///< shake profile when none is given
  std::vector<NoiseSettingsDefination> noiseSettings;
  bool setUICameraAsOverlay = true; ///< stack the UI camera over the main camera at start

  eng::VirtualCamera* StandardCamera() const { return standardCamera.Get(); }
  eng::Camera* UICamera();
  eng::Camera* MainCamera();
  eng::CameraBrain* MainCameraBrain();
  eng::VirtualCamera* ActiveVirtualCamera() const { return activeVirtualCamera.Get(); }

  void Initialize() override;
  void SetOverlayCamera(const std::vector<eng::Camera*>& cameras, bool clearOverlayCameras = false);

  void SetVirtualCamera(eng::VirtualCamera* targetVirtualCamera, bool clearTargets = true);
  void SetVirtualCamera(eng::VirtualCamera* targetVirtualCamera, eng::SceneObject* follow, eng::SceneObject* lookAt);
  void SetFollowerCamera();
  void SetFollowerCameraSettings(eng::SceneObject* follow, eng::SceneObject* lookAt);
  void SetCurrentCameraSettings(eng::SceneObject* follow, eng::SceneObject* lookAt);
  void SetVirtualCameraSettings(eng::VirtualCamera* camera, eng::SceneObject* follow, eng::SceneObject* lookAt);
  void LevelLoaded() {}

  // fovValue: degrees in (startZoomIn) or out; speed: seconds a leg;
  // repeatCount: legs back and forth, -1 until stopped.
  void ZoomActiveCamera(float fovValue, float speed, int repeatCount, bool startZoomIn);
  void StopZoomTween();

  void ShakeActiveCameraByID(const std::string& id = "", float duration = 0.5f);
  // Camera none: the brain's live one; profile none: the default.
  void ShakeActiveCamera(float duration = 0.5f, eng::VirtualCamera* cam = nullptr,
                         std::shared_ptr<const eng::NoiseProfile> noise = nullptr);
  // The definition a shake id picks; null when none matches.
  const NoiseSettingsDefination* FindNoiseSetting(const std::string& id) const;

  void StartShake(eng::VirtualCamera* cam = nullptr, std::shared_ptr<const eng::NoiseProfile> noise = nullptr);
  void StopShake();
  // False (with the error logged) when no manual shake runs.
  bool SetShakeSettings(std::optional<float> amplitudeGain = std::nullopt,
                        std::optional<float> frequencyGain = std::nullopt);

private:
  eng::Routine CRShakeActiveCamera(eng::Ref<eng::VirtualCamera> cam, std::shared_ptr<const eng::NoiseProfile> noise,
                                   float duration);
  eng::VirtualCamera* ShakeTarget(eng::VirtualCamera* cam);

  eng::Ref<eng::Camera> uiCamera;
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::VirtualCamera> activeVirtualCamera;
  eng::Ref<eng::VirtualCamera> preVirtualCamera;
  eng::Ref<eng::VirtualCamera> currentlyShakingCam;
  eng::NoiseChannel* currentShakeChannel = nullptr; ///< valid while currentlyShakingCam lives
  eng::Ref<eng::CameraBrain> mainCameraBrain;
};

} // namespace game
