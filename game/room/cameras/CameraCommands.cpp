// The story commands on the room's cameras: point cameras, zoom and shake.
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/room/RoomVocabulary.h"
#include "game/room/cameras/CameraService.h"
#include "game/room/characters/BaseCharacterHandler.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/Point.h"
#include "game/story/CommandTable.h"
#include "game/story/WaitWhileWalking.h"

namespace game {
namespace {

// Reports the failure itself and returns null, so callers only have to skip their camera work.
CameraService* Cameras(const CommandContext& ctx) {
  auto* service = Pelno::GetService<CameraService>();
  if (!service) ctx.Fail("there is no camera service");
  return service;
}

// The virtual camera of the free point `pointID`. An unknown or occupied
// point (or one without a camera) keeps the current camera: the story goes
// on, with a warning, rather than stalling on a missing shot.
eng::VirtualCamera* PointCamera(const CommandContext& ctx, const std::string& pointID) {
  auto* characters = Pelno::FindService<CharacterService>();
  Point* point = characters ? characters->FindPointByID(pointID) : nullptr;
  // One null test below covers every way to have no camera: no character service, no such free
  // point, or a point whose camera is not an eng::VirtualCamera.
  auto* camera = point ? dynamic_cast<eng::VirtualCamera*>(point->VirtualCamera()) : nullptr;
  if (!camera)
    eng::Log::Warning("Story '" + ctx.storyId + "' event '" + ctx.eventId + "': no free point '" + pointID +
                      "' with a camera; the camera stays");
  return camera;
}

// Waits for the walking if asked, then for a running camera blend to finish, and only then starts
// the zoom.
eng::Task ZoomActiveCamera(CommandContext ctx, bool waitWhileWalking, float fovValue, float speed, int repeatCount,
                           bool startZoomIn) {
  co_await WaitWhileWalking(waitWhileWalking);
  CameraService* cameras = Cameras(ctx);
  if (!cameras) co_return;
  // Held as a Ref because the loop below spans frames; if the brain goes away meanwhile, the wait
  // ends instead of using a dead pointer.
  eng::Ref<eng::CameraBrain> brain(cameras->MainCameraBrain());
  while (brain && brain->IsBlending()) co_await eng::NextFrame();
  // Looked up again because the pointer from before the wait may be stale. If the service has
  // gone, the zoom is skipped without failing the command.
  if (auto* live = Pelno::FindService<CameraService>())
    live->ZoomActiveCamera(fovValue, speed, repeatCount, startZoomIn);
  co_await eng::Delay(10);
}

// The switch comes between the two delays. When no camera is found the later waits still run, so
// the story keeps its timing.
eng::Task SetPointCamera(CommandContext ctx, float preDelay, std::string pointID, float postDelay) {
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  if (CameraService* cameras = Cameras(ctx))
    if (eng::VirtualCamera* camera = PointCamera(ctx, pointID)) cameras->SetVirtualCamera(camera, true);
  co_await eng::Delay(CommandContext::DelayMs(postDelay));
  co_await eng::Delay(10);
}

// The point's camera follows and looks at the character, or one of its bones.
eng::Task SetPointCameraSettings(CommandContext ctx, std::string pointID, float preDelay, int characterIndex,
                                 std::string boneID) {
  co_await eng::Delay(CommandContext::DelayMs(preDelay));
  CameraService* cameras = Cameras(ctx);
  auto* characters = Pelno::FindService<CharacterService>();
  BaseCharacterHandler* character =
      characters ? characters->GetCharacterByCharacterType(static_cast<CharacterType>(characterIndex)) : nullptr;
  // The target is the character's own object when boneID is empty, otherwise the named bone. With
  // no target the point isn't looked up, so PointCamera logs no warning and the camera stays.
  eng::SceneObject* target = nullptr;
  if (character) target = boneID.empty() ? &character->object() : character->GetBoneByID(boneID);
  // The same target is passed twice, once to follow and once to look at.
  if (cameras && target)
    if (eng::VirtualCamera* camera = PointCamera(ctx, pointID)) cameras->SetVirtualCamera(camera, target, target);
  co_await eng::Delay(10);
}

eng::Task StopZoomTween(CommandContext ctx) {
  if (CameraService* cameras = Cameras(ctx)) cameras->StopZoomTween();
  // Delay counts milliseconds, so this is a hundredth of a second; the co_await is also what makes
  // this function a coroutine.
  co_await eng::Delay(10);
}

eng::Task ShakeActiveCamera(CommandContext ctx, bool waitWhileWalking, std::string shakeID, float duration) {
  co_await WaitWhileWalking(waitWhileWalking);
  // The id may be just part of a shake id, which is why the check registered below accepts parts
  // too.
  if (CameraService* cameras = Cameras(ctx)) cameras->ShakeActiveCameraByID(shakeID, duration);
  co_await eng::Delay(10);
}

// Initialising this constant registers the commands at program start, without a call from
// elsewhere.
const bool cameraCommandsAdded = [] {
  CommandTable& table = CommandTable::Get();
  constexpr auto Checked = &RoomVocabulary::Checked;
  // The template types, the names and the function's parameters after ctx must stay in the same
  // order. The second text of a pair is the argument's default; fovValue has none.
  table.Add(MakeCommand<bool, float, float, int, bool>(
      "ZoomActiveCamera",
      {{{"waitWhileWalking", "false"}, {"fovValue"}, {"speed", "1"}, {"repeatCount", "2"}, {"startZoomIn", "true"}}},
      &ZoomActiveCamera));
  // The 1 is the place of pointID counted from 0 without ctx. Move the argument and this number
  // must move too, or the check looks at a float and passes everything.
  table.Add(Checked(MakeCommand<float, std::string, float>(
                        "SetPointCamera", {{{"preDelay", "0"}, {"pointID"}, {"postDelay", "0"}}}, &SetPointCamera),
                    RoomIdKind::PointId, 1));
  // Here pointID comes first, so its index is 0.
  table.Add(
      Checked(MakeCommand<std::string, float, int, std::string>(
                  "SetPointCameraSettings", {{{"pointID"}, {"preDelay", "0"}, {"characterIndex", "0"}, {"boneID", ""}}},
                  &SetPointCameraSettings),
              RoomIdKind::PointId, 0));
  table.Add(MakeCommand<>("StopZoomTween", {}, &StopZoomTween));
  // The default shakeID is empty, which the check accepts if the room has at least one shake.
  table.Add(Checked(MakeCommand<bool, std::string, float>(
                        "ShakeActiveCamera", {{{"waitWhileWalking", "false"}, {"shakeID", ""}, {"duration", "0.5"}}},
                        &ShakeActiveCamera),
                    RoomIdKind::ShakeId, 1));
  return true;
}();

} // namespace
} // namespace game
