/*
 * Drives the overview camera through two values: the position of `cameraTarget` for panning and a
 * zoom factor for distance. Tweens and pinches both write `currentZoomValue`, then SetZoom turns
 * it into a follow offset, so either can pick up where the other ended. Initialize has to run
 * first, because it captures the authored offset and finds the drag and pinch components that
 * SetActive switches. The moves return their tween, or an empty one when there is nothing to move.
 */
#include "game/room/cameras/CameraMovementHandler.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/Pelno.h"
#include "game/room/cameras/DragObjectMover.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterService.h"

namespace game {

ENG_REFLECT(MultiPinch, eng::Component) { f("ignoreStartedOverGui", &MultiPinch::ignoreStartedOverGui); }

void MultiPinch::OnUpdate() {
  const eng::Input& input = eng::Engine::Current().Module<eng::Input>();
  const auto fingers = input.GetFingers(ignoreStartedOverGui, false);
  // With fewer than two fingers the input module's own pinch scale is used, which is how Ctrl +
  // wheel gets here. A scale of exactly 1 means no change and raises nothing.
  const float scale = fingers.size() >= 2 ? eng::Input::PinchScale(fingers) : input.pinchScale();
  if (scale != 1) OnPinch.Raise(scale);
}

ENG_REFLECT(CameraMovementHandler, eng::Component) {
  f("mainCamera", &CameraMovementHandler::mainCamera)("standardCamera", &CameraMovementHandler::standardCamera)(
      "cameraTarget", &CameraMovementHandler::cameraTarget)("centerPoint", &CameraMovementHandler::centerPoint)(
      "maxZoomValue", &CameraMovementHandler::maxZoomValue)("minZoomValue", &CameraMovementHandler::minZoomValue)(
      "zoomSpeed", &CameraMovementHandler::zoomSpeed);
}

void CameraMovementHandler::Initialize() {
  standardCameraTransposer = standardCamera.Get();
  // Kept as the base for every zoom. SetZoom multiplies this copy and not the live offset, so
  // repeated zooming does not compound.
  if (standardCameraTransposer) initialFollowOffset = standardCameraTransposer->followOffset;
  dragObjectMover = GetComponent<DragObjectMover>();
  multiPinch = GetComponent<MultiPinch>();
  if (MultiPinch* pinch = multiPinch.Get()) {
    // Spreading the fingers brings the camera closer.
    eng::Ref<CameraMovementHandler> self(this);
    // A scale of 1.2 gives a delta of 0.2, which at zoomSpeed 0.5 takes the factor from 1 to 0.9.
    Listen(pinch->OnPinch, [self](float scale) {
      if (self) self->AdjustZoom(scale - 1);
    });
  }
  currentZoomValue = 1;
  if (cameraTarget && centerPoint) cameraTarget->transform().SetPosition(centerPoint->transform().position());
}

bool CameraMovementHandler::IsMoveActive() const { return dragObjectMover && dragObjectMover->enabled(); }
bool CameraMovementHandler::IsZoomActive() const { return multiPinch && multiPinch->enabled(); }

void CameraMovementHandler::SetActive(bool active) {
  if (DragObjectMover* drag = dragObjectMover.Get()) drag->SetEnabled(active);
  if (MultiPinch* pinch = multiPinch.Get()) pinch->SetEnabled(active);
}

eng::Tween CameraMovementHandler::MoveWithEase(glm::vec3 target, float durationOrSpeed,
                                               std::function<void()> onComplete, float delay, eng::Ease ease,
                                               bool isSpeedBased) {
  eng::SceneObject* moved = cameraTarget.Get();
  // Without a target the empty tween is returned and `onComplete` is not called, so callers must
  // not rely on it to continue a sequence.
  if (!moved) return {};
  eng::Tween tween = eng::Tweens::Move(moved->transform(), target, durationOrSpeed)
                         .SetEase(ease)
                         .SetDelay(delay)
                         .SetSpeedBased(isSpeedBased)
                         .SetId(eng::TweenId(moved));
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return tween;
}

eng::Tween CameraMovementHandler::MoveToCenterPoint(float duration) {
  if (!centerPoint) return {};
  return MoveWithEase(centerPoint->transform().position(), duration);
}

// Takes the player's position once, when called; a player who walks on is not followed. With no
// character service or no player the camera heads for the world origin.
eng::Tween CameraMovementHandler::MoveToMainCharacter(float duration) {
  auto* characters = Pelno::FindService<CharacterService>();
  BaseCharacterHandler* player = characters ? characters->GetPlayer() : nullptr;
  return MoveWithEase(player ? player->transform().position() : glm::vec3(0), duration);
}

eng::Tween CameraMovementHandler::ZoomWithEase(float delta, float duration, bool ignoreConstraints) {
  // `delta` is the final factor, not a change: with limits 0.5 to 2, a value of 3 ends at 2 unless
  // constraints are ignored. After an unconstrained zoom to 3, the next AdjustZoom clamps back
  // into the limits at once.
  const float end = ignoreConstraints ? delta : std::clamp(delta, minZoomValue, maxZoomValue);
  eng::Ref<CameraMovementHandler> self(this);
  return eng::Tweens::To(
             eng::Ref<eng::Object>(this), [self] { return self ? self->currentZoomValue : 1.0f; },
             [self](float v) {
               if (!self) return;
               self->currentZoomValue = v;
               self->SetZoom();
             },
             end, duration)
      .SetId(eng::TweenId(cameraTarget.Get()));
}

void CameraMovementHandler::AdjustZoom(float delta) {
  currentZoomValue = std::clamp(currentZoomValue - zoomSpeed * delta, minZoomValue, maxZoomValue);
  SetZoom();
}

void CameraMovementHandler::SetZoom() {
  if (standardCameraTransposer && standardCamera)
    standardCameraTransposer->followOffset = initialFollowOffset * currentZoomValue;
}

} // namespace game
