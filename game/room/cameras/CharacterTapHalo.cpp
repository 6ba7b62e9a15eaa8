/*
 * Each frame, turns every finished tap into a ray and passes the screen position to the character
 * it hits. Without physics or a camera the frame is skipped.
 */
#include "game/room/cameras/CharacterTapHalo.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/room/characters/BaseCharacterHandler.h"

namespace game {

ENG_REFLECT(CharacterTapHalo, eng::Component) {
  f("camera", &CharacterTapHalo::camera)("layerMask", &CharacterTapHalo::layerMask)("maxDistance",
                                                                                    &CharacterTapHalo::maxDistance);
}

void CharacterTapHalo::OnUpdate() {
  eng::Engine& engine = eng::Engine::Current();
  auto* physics = engine.FindModule<eng::PhysicsWorld>();
  eng::Camera* view = camera ? camera.Get() : eng::Camera::main();
  if (!physics || !view) return;
  for (const eng::Finger& finger : engine.Module<eng::Input>().fingers()) {
    // Skips only this finger, so several taps in one frame are each handled.
    if (!finger.tap || finger.startedOverUi) continue;
    const auto hit = physics->Raycast(view->ScreenPointToRay(finger.screenPosition), maxDistance, layerMask, true);
    if (!hit) continue;
    // The collider may sit on a child object of the character, so the search goes up through its
    // parents.
    if (auto* character = hit->collider->GetComponentInParent<BaseCharacterHandler>())
      character->ShowHaloEffect(finger.screenPosition);
  }
}

} // namespace game
