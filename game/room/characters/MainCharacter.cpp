/*
 * Drives the streamer from spawning to the start of the story. Until the game starts, Spawn leaves
 * an idle loop running; OnStartGame stops it and runs the start routine, which ends by telling the
 * event service to start the story. Camera switches and the body tint are separate requests.
 */
#include "game/room/characters/MainCharacter.h"

#include "engine/render/model/CharacterFigure.h"
#include "engine/tween/Tweens.h"
#include "game/core/Pelno.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/Point.h"
#include "game/room/characters/RoomLinks.h"
#include "game/story/LSEventService.h"

namespace game {

ENG_REFLECT(MainCharacter, BaseCharacterHandler) {
  f("canStart", &MainCharacter::canStart)("colorData", &MainCharacter::colorData)("bodyMesh", &MainCharacter::bodyMesh)(
      "phonePos", &MainCharacter::phonePos);
}

void MainCharacter::OnCreate() { roomlinks::SetFollowerCameraTargets(&transform(), &transform()); }

void MainCharacter::Spawn(std::vector<Point*>& points, const std::string& spawnID) {
  BaseCharacterHandler::Spawn(points, spawnID);
  // The look at the phone begun here lasts until CRStart ends it.
  if (canStart)
    if (CharacterAnimationController* animation = AnimationController()) animation->StartLook(phonePos);
  // Spawned into a game already playing, the start routine runs already.
  if (!starting_) startIdle = StartRoutine(CRIdle());
}

// Never finishes by itself; it is stopped through the `startIdle` handle.
eng::Routine MainCharacter::CRIdle() {
  while (true) {
    co_await SetAnimationById("checkstream", 1, 0, false, 0);
    co_await SetAnimationById("posetream", 1, 0, false, 0);
  }
}

void MainCharacter::OnStartGame() {
  // Set first, so that a later Spawn does not start an idle loop competing with the start routine.
  starting_ = true;
  startIdle.Stop();
  StartRoutine(CRStart());
}

eng::Routine MainCharacter::CRStart() {
  // Without `canStart` the opening animation is skipped, but the walk to the start point and the
  // story still follow.
  if (canStart) {
    co_await SetAnimationById("startstream", 1, 0, false, 0);
    if (CharacterAnimationController* animation = AnimationController()) animation->StopLook();
  }
  co_await eng::EndOfFrame();
  co_await SetAnimationById("gostartpoint", 1, 0, false, 0);
  if (auto* events = Pelno::GetService<LSEventService>()) events->StartStory();
}

void MainCharacter::SetFollowerCamera() { roomlinks::ActivateFollowerCamera(); }

void MainCharacter::SetPointCamera() {
  CharacterAiController* ai = AiController();
  // The camera stays as it is when there is no controller, target point or point camera.
  if (Point* point = ai ? ai->GetTargetPoint() : nullptr; point && point->VirtualCamera())
    roomlinks::ActivatePointCamera(point->VirtualCamera());
}

void MainCharacter::ChangeColor(bool isTargetColor) {
  eng::CharacterFigure* body = bodyMesh.Get();
  if (!body || !colorData) return;
  const eng::Color end = isTargetColor ? colorData->TargetColor() : colorData->DefaultColor();
  const float seconds = isTargetColor ? colorData->TargetTransationTime() : colorData->DefaultTransationTime();
  // Fades from the body's present colour, so turning back midway does not jump.
  eng::Tweens::To(
      eng::Ref<eng::Object>(body), [body] { return body->skinColor; }, [body](eng::Color c) { body->skinColor = c; },
      end, seconds);
}

} // namespace game
