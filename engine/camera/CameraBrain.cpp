/*
 * Follows the live virtual camera and writes its state, or a blend towards it, to this object's
 * transform and camera. ManualUpdate compares the live camera with the one from the last update; a
 * change picks a blend and restarts its clock, while no change just advances it. The result is
 * kept in output_, which serves as the starting point of the next blend.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

namespace eng {

void CameraBlend::Reflect(Fields<CameraBlend>& f) { f("style", &CameraBlend::style)("time", &CameraBlend::time); }

float CameraBlend::Curve(float share) const {
  switch (style) {
    case BlendStyle::Cut:
      return 1;
    case BlendStyle::EaseInOut:
      return EaseValue(Ease::InOutSine, share);
    case BlendStyle::EaseIn:
      return EaseValue(Ease::InSine, share);
    case BlendStyle::EaseOut:
      return EaseValue(Ease::OutSine, share);
    case BlendStyle::HardIn:
      return EaseValue(Ease::InCubic, share);
    case BlendStyle::HardOut:
      return EaseValue(Ease::OutCubic, share);
    case BlendStyle::Linear:
      return EaseValue(Ease::Linear, share);
  }
  // Reached just for a style value outside the enum, which then acts as a cut.
  return 1;
}

void CustomCameraBlend::Reflect(Fields<CustomCameraBlend>& f) {
  f("from", &CustomCameraBlend::from)("to", &CustomCameraBlend::to)("blend", &CustomCameraBlend::blend);
}

ENG_REFLECT(CameraBrain, Component) {
  f("defaultBlend", &CameraBrain::defaultBlend)("customBlends", &CameraBrain::customBlends);
}

CameraBlend CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera& to) const {
  // With no previous camera the name is empty, so just the entries that leave "from" empty can
  // match.
  const std::string& fromName = from ? from->object().name : std::string();
  for (const CustomCameraBlend& b : customBlends)
    if ((b.from.empty() || b.from == fromName) && (b.to.empty() || b.to == to.object().name)) return b.blend;
  return defaultBlend;
}

void CameraBrain::OnLateUpdate() { ManualUpdate(Time::deltaTime()); }

void CameraBrain::ManualUpdate(float seconds) {
  auto* list = VirtualCameraList::Find();
  VirtualCamera* next = list ? list->Live() : nullptr;
  VirtualCamera* previous = live_.Get();
  if (next != previous) {
    live_ = next;
    // output_ keeps the last picture, so a camera that goes live later blends from it.
    if (!next) return; // nothing films: the camera stays where it is
    // The new camera is snapped to its target first, so the blend heads for a settled state and
    // not a stale one.
    next->UpdateState(0, true);
    blend_ = BlendFor(previous, *next);
    // Before the first output there is nothing to blend from, so the first camera is shown at
    // once.
    blending_ = hasOutput_ && blend_.style != BlendStyle::Cut && blend_.time > 0;
    from_ = output_;
    elapsed_ = 0;
  } else if (next) {
    next->UpdateState(seconds);
    if (blending_) elapsed_ += seconds;
  } else {
    return;
  }
  // Sixty frames of 1/60 s add up to a hair under a second: allow for it.
  if (blending_ && elapsed_ >= blend_.time * (1 - 1e-4f)) blending_ = false;
  // Blending implies a time above 0, so the division holds. Half a second into a 2 second blend is
  // a share of 0.25, which the curve then bends. The target is the camera's current state, so it
  // may move during the blend.
  output_ = blending_ ? CameraState::Lerp(from_, next->state(), blend_.Curve(elapsed_ / blend_.time)) : next->state();
  hasOutput_ = true;
  Apply();
}

void CameraBrain::Apply() {
  Transform& t = transform();
  if (t.position() != output_.position) t.SetPosition(output_.position);
  if (t.rotation() != output_.rotation) t.SetRotation(output_.rotation);
  // The Camera component is optional; without one just the transform is driven.
  if (auto* camera = GetComponent<Camera>(); camera && camera->fieldOfView != output_.fieldOfView)
    camera->fieldOfView = output_.fieldOfView;
}

} // namespace eng
