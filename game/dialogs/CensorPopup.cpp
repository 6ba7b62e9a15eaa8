/*
 * Keeps the mark over the censored bone by projecting the bone's world position into canvas units.
 * Initialize fetches the bone, places the mark and starts a routine that repeats the placement
 * each frame until the pop-up starts to disappear or is disabled.
 */
#include "game/dialogs/CensorPopup.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Pelno.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/characters/CharacterService.h"

namespace game {

ENG_REFLECT(CensorPopup, BasePopup) { f("censor", &CensorPopup::censor); }

eng::Canvas* CensorPopup::OwnCanvas() {
  if (!_canvas) _canvas = GetComponent<eng::Canvas>();
  return _canvas.Get();
}

void CensorPopup::Initialize() {
  BasePopup::Initialize();
  // Read once per Initialize, so the character service must have its bone before the pop-up is
  // shown, as StartCensor arranges.
  if (auto* characters = Pelno::FindService<CharacterService>()) target = characters->CensorObject();
  Place(); // in place from the first frame it shows
  follow_ = StartRoutine(CRFollow());
}

void CensorPopup::DisappearStarted() {
  BasePopup::DisappearStarted();
  follow_.Stop();
}

void CensorPopup::OnDisable() {
  BasePopup::OnDisable();
  // Covers a pop-up switched off without going through DisappearStarted.
  follow_.Stop();
}

eng::Routine CensorPopup::CRFollow() {
  while (true) {
    Place();
    co_await eng::NextFrame();
  }
}

void CensorPopup::Place() {
  eng::SceneObject* bone = target.Get();
  if (bone && censor) censor->SetAnchoredPosition(WorldToUISpace(bone->transform().position()));
}

glm::vec2 CensorPopup::WorldToUISpace(const glm::vec3& worldPos) {
  auto* cameras = Pelno::FindService<CameraService>();
  eng::Camera* camera = cameras ? cameras->MainCamera() : eng::Camera::main();
  // With no camera the result is (0, 0), the corner the mark is anchored to.
  if (!camera) return {};
  const glm::vec3 screen = camera->WorldToScreenPoint(worldPos);
  eng::Canvas* canvas = OwnCanvas() ? OwnCanvas()->rootCanvas() : nullptr;
  // At a scale factor of 2, screen point (400, 300) becomes (200, 150).
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return glm::vec2(screen) / scale;
}

} // namespace game
