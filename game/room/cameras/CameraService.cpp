/*
 * Keeps track of which virtual camera is live and applies targets, lens zooms and shakes to it.
 * Scene cameras are found by tag on first use and cached in Refs, and the lookup repeats while a
 * Ref is empty. Follow, look-at and zoom calls act on the camera last passed to SetVirtualCamera,
 * while shakes without a camera go to the one the main camera's brain reports as live. Timed
 * shakes run as a routine that cleans up after itself; a manual shake holds its camera and noise
 * channel until StopShake.
 */
#include "game/room/cameras/CameraService.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraTweens.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/tween/Tweens.h"

namespace game {

void NoiseSettingsDefination::Reflect(eng::Fields<NoiseSettingsDefination>& f) {
  f("noiseSetting", &NoiseSettingsDefination::noiseSetting)("id", &NoiseSettingsDefination::id);
}

ENG_REFLECT(CameraService, eng::Component) {
  f("characterFollowerCamera", &CameraService::characterFollowerCamera)(
      "standardCamera", &CameraService::standardCamera)("defaultNoiseSetting", &CameraService::defaultNoiseSetting)(
      "noiseSettings", &CameraService::noiseSettings)("setUICameraAsOverlay", &CameraService::setUICameraAsOverlay);
}

namespace {

// Returns the first camera with the tag in the render world's order, or null when there is no
// render world or no match.
eng::Camera* TaggedCamera(const char* tag) {
  auto* world = eng::CurrentRenderWorld();
  if (!world) return nullptr;
  for (eng::Camera* c : world->cameras)
    if (c->object().tag == tag) return c;
  return nullptr;
}

} // namespace

eng::Camera* CameraService::UICamera() {
  if (!uiCamera) uiCamera = TaggedCamera("UICamera");
  return uiCamera.Get();
}

eng::Camera* CameraService::MainCamera() {
  if (!mainCamera) mainCamera = TaggedCamera("MainCamera");
  return mainCamera.Get();
}

eng::CameraBrain* CameraService::MainCameraBrain() {
  if (!mainCameraBrain)
    if (eng::Camera* main = MainCamera()) mainCameraBrain = main->GetComponent<eng::CameraBrain>();
  return mainCameraBrain.Get();
}

// Adds the UI camera without clearing, so overlays already stacked on the main camera stay.
void CameraService::Initialize() {
  if (setUICameraAsOverlay)
    if (eng::Camera* ui = UICamera()) SetOverlayCamera({ui}, false);
}

void CameraService::SetOverlayCamera(const std::vector<eng::Camera*>& cameras, bool clearOverlayCameras) {
  eng::Camera* main = MainCamera();
  if (!main) return;
  if (clearOverlayCameras) main->overlayStack.clear();
  for (eng::Camera* c : cameras) main->AddOverlay(c);
}

void CameraService::SetVirtualCamera(eng::VirtualCamera* target, bool clearTargets) {
  if (!target) return;
  eng::VirtualCamera* previous = preVirtualCamera.Get();
  // Setting the live camera again skips this block, so it is neither disabled nor stripped of its
  // targets.
  if (previous && previous != target) {
    previous->SetEnabled(false);
    // The follower camera keeps its targets so that SetFollowerCamera can return to it without
    // setting them again.
    if (clearTargets && previous != characterFollowerCamera.Get()) {
      previous->follow.Reset();
      previous->lookAt.Reset();
    }
  }
  // Both fields now name the same camera; the next call reads this one as the camera to switch
  // off.
  preVirtualCamera = target;
  activeVirtualCamera = target;
  target->SetEnabled(true);
}

void CameraService::SetVirtualCamera(eng::VirtualCamera* target, eng::SceneObject* follow, eng::SceneObject* lookAt) {
  if (!target) return;
  // Targets go in before the camera is enabled, so it does not go live with old ones. The `true`
  // below clears the targets of the previous camera, not these.
  SetVirtualCameraSettings(target, follow, lookAt);
  SetVirtualCamera(target, true);
}

void CameraService::SetFollowerCamera() { SetVirtualCamera(characterFollowerCamera.Get(), true); }

void CameraService::SetFollowerCameraSettings(eng::SceneObject* follow, eng::SceneObject* lookAt) {
  SetVirtualCameraSettings(characterFollowerCamera.Get(), follow, lookAt);
}

void CameraService::SetCurrentCameraSettings(eng::SceneObject* follow, eng::SceneObject* lookAt) {
  SetVirtualCameraSettings(activeVirtualCamera.Get(), follow, lookAt);
}

void CameraService::SetVirtualCameraSettings(eng::VirtualCamera* camera, eng::SceneObject* follow,
                                             eng::SceneObject* lookAt) {
  if (!camera) return;
  camera->follow = follow;
  camera->lookAt = lookAt;
}

void CameraService::ZoomActiveCamera(float fovValue, float speed, int repeatCount, bool startZoomIn) {
  eng::VirtualCamera* camera = activeVirtualCamera.Get();
  if (!camera) return;
  const float from = camera->fieldOfView;
  // Relative to the current lens: from 60 degrees with fovValue 10, zooming in goes to 50. With
  // repeatCount 2 the second leg returns to 60, so an odd count ends on the changed angle and an
  // even one where it began. A count of 0 is played as one leg.
  const float to = startZoomIn ? from - fovValue : from + fovValue;
  eng::Tweens::FieldOfView(*camera, to, speed)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(repeatCount == 0 ? 1 : repeatCount, eng::LoopType::Yoyo)
      .SetId(kZoomTweenId);
}

void CameraService::StopZoomTween() { eng::Tweens::Kill(kZoomTweenId, false); }

// The result points into `noiseSettings`, so it must not be kept across changes to that vector.
const NoiseSettingsDefination* CameraService::FindNoiseSetting(const std::string& id) const {
  auto it = std::find_if(noiseSettings.begin(), noiseSettings.end(),
                         [&](const NoiseSettingsDefination& d) { return d.id.find(id) != std::string::npos; });
  return it == noiseSettings.end() ? nullptr : &*it;
}

void CameraService::ShakeActiveCameraByID(const std::string& id, float duration) {
  const NoiseSettingsDefination* found = FindNoiseSetting(id);
  if (!found) eng::Log::Warning("No camera shake like '" + id + "'; shaking with the default");
  // A null profile makes ShakeActiveCamera choose the default, and the null camera makes it ask
  // the brain.
  ShakeActiveCamera(duration, nullptr, found ? found->noiseSetting.shared() : nullptr);
}

// An explicit camera wins. Otherwise the brain is asked, which can name a camera that was enabled
// without SetVirtualCamera; null when there is no brain.
eng::VirtualCamera* CameraService::ShakeTarget(eng::VirtualCamera* cam) {
  if (cam) return cam;
  eng::CameraBrain* brain = MainCameraBrain();
  return brain ? brain->activeVirtualCamera() : nullptr;
}

void CameraService::ShakeActiveCamera(float duration, eng::VirtualCamera* cam,
                                      std::shared_ptr<const eng::NoiseProfile> noise) {
  cam = ShakeTarget(cam);
  if (!cam) return;
  if (!noise) noise = defaultNoiseSetting.shared();
  StartRoutine(CRShakeActiveCamera(cam, std::move(noise), duration));
}

eng::Routine CameraService::CRShakeActiveCamera(eng::Ref<eng::VirtualCamera> cam,
                                                std::shared_ptr<const eng::NoiseProfile> noise, float duration) {
  if (!cam) co_return;
  cam->noise().profile = std::move(noise);
  float timer = 0;
  // With a duration of 0 or less the loop is skipped, so there is no division by it and the
  // profile is removed at once.
  while (timer < duration) {
    timer += eng::Time::deltaTime();
    // Time is added before the gain is computed, so the fade starts below 1: over 0.5 s at 0.1 s a
    // frame the first gain is 0.8, then 0.6. The last step can overshoot, and max keeps it from
    // going negative: 0.51 of 0.5 s would give -0.02.
    const float gain = std::max(0.0f, 1 - timer / duration);
    cam->noise().amplitudeGain = cam->noise().frequencyGain = gain;
    co_await eng::NextFrame();
    // The camera can be destroyed while the routine waits, so the Ref is tested again before the
    // noise is touched.
    if (!cam) co_return;
  }
  // Gains return to 1 so that the fade's final 0 does not stay on the channel.
  cam->noise().profile.reset();
  cam->noise().amplitudeGain = cam->noise().frequencyGain = 1;
}

void CameraService::StartShake(eng::VirtualCamera* cam, std::shared_ptr<const eng::NoiseProfile> noise) {
  // Only one manual shake is tracked, so the old camera's profile is removed before its pointers
  // are overwritten. If no new camera is found, no manual shake is left running.
  if (currentlyShakingCam) StopShake();
  cam = ShakeTarget(cam);
  if (!cam) return;
  if (!noise) noise = defaultNoiseSetting.shared();
  currentlyShakingCam = cam;
  currentShakeChannel = &cam->noise();
  currentShakeChannel->profile = std::move(noise);
  currentShakeChannel->amplitudeGain = currentShakeChannel->frequencyGain = 1;
}

void CameraService::StopShake() {
  // `currentShakeChannel` belongs to the camera, so the Ref is the test for whether it may be
  // used. The same guard opens SetShakeSettings.
  if (!currentlyShakingCam) {
    eng::Log::Info(kNoShakingCam);
    return;
  }
  currentShakeChannel->profile.reset();
  currentlyShakingCam.Reset();
  currentShakeChannel = nullptr;
}

bool CameraService::SetShakeSettings(std::optional<float> amplitudeGain, std::optional<float> frequencyGain) {
  if (!currentlyShakingCam) {
    eng::Log::Error(kNoShakingCam);
    return false;
  }
  // An omitted value leaves that gain as it was, so one can change without the other.
  if (amplitudeGain) currentShakeChannel->amplitudeGain = *amplitudeGain;
  if (frequencyGain) currentShakeChannel->frequencyGain = *frequencyGain;
  return true;
}

} // namespace game
