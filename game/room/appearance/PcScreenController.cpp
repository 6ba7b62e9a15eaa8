/*
 * Shows a picture on a screen mesh after a delay and starts its endless offset tween.
 * SetScreenTexture starts a routine that waits, looks the picture up, sets the texture and hands
 * over to PlayTween. The tweens share one id, through which the next picture stops the last
 * movement.
 */
#include "game/room/appearance/PcScreenController.h"

#include "engine/render/model/MaterialTweens.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void ScreenTextureDef::Reflect(eng::Fields<ScreenTextureDef>& f) {
  f("id", &ScreenTextureDef::id)("texture", &ScreenTextureDef::texture)("tweenTypes", &ScreenTextureDef::tweenTypes);
}

ENG_REFLECT(PcScreenTextureData, eng::DataAsset) { f("screenTextures", &PcScreenTextureData::screenTextures); }

ENG_REFLECT(PcScreenController, eng::Component) {
  f("screenMesh", &PcScreenController::screenMesh)("screenTextureData", &PcScreenController::screenTextureData);
}

const ScreenTextureDef* PcScreenTextureData::GetScreenTextureDefByID(const std::string& id) const {
  for (const auto& def : screenTextures)
    if (def.id == id) return &def;
  return nullptr;
}

eng::RoutineHandle PcScreenController::SetScreenTexture(const std::string& id, float preDelay) {
  // Calls don't cancel each other: of two still waiting, the one whose delay ends last decides the
  // picture.
  return StartRoutine(CRSetScreenTexture(id, preDelay));
}

// The id is taken by value, since the routine outlives the caller's text.
eng::Routine PcScreenController::CRSetScreenTexture(std::string id, float preDelay) {
  co_await eng::WaitSeconds(preDelay);
  // Looked up after the wait, so the pointer isn't held across it.
  const ScreenTextureDef* def = screenTextureData ? screenTextureData->GetScreenTextureDefByID(id) : nullptr;
  if (!def || !screenMesh) co_return;
  screenMesh->material().mainTexture = def->texture;
  current_ = id;
  PlayTween(*def);
}

void PcScreenController::PlayTween(const ScreenTextureDef& screenTexture) {
  eng::Tweens::Restart(kTweenId); // back to where the last movement started...
  eng::Tweens::Kill(kTweenId);    // ...and no further
  switch (screenTexture.tweenTypes) {
    case ScreenTweenTypes::Idle:
      // Speed-based, so 0.1 is a rate: from offset 0, moving 0.05 takes half a second each way.
      eng::Tweens::MaterialOffset(*screenMesh, {0, -0.05f}, 0.1f)
          .SetSpeedBased()
          .SetEase(eng::Ease::InOutSine)
          .SetLoops(-1, eng::LoopType::Yoyo)
          .SetId(kTweenId);
      break;
    case ScreenTweenTypes::Matrix:
      // Each loop carries on from the end of the last, so the scroll doesn't jump back; one unit
      // at 0.3 takes about 3.3 seconds.
      eng::Tweens::MaterialOffset(*screenMesh, {0, 1}, 0.3f)
          .SetSpeedBased()
          .SetEase(eng::Ease::Linear)
          .SetLoops(-1, eng::LoopType::Incremental)
          .SetId(kTweenId);
      break;
    case ScreenTweenTypes::None:
      break;
  }
}

} // namespace game
