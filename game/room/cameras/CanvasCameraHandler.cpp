/*
 * Looks up the canvas and the UI camera on demand and caches both. OnCreate decides once which
 * camera worldCamera() reports.
 */
#include "game/room/cameras/CanvasCameraHandler.h"

#include "engine/camera/Camera.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "game/core/Pelno.h"
#include "game/room/cameras/CameraService.h"

namespace game {

ENG_REFLECT(CanvasCameraHandler, eng::Component) {}

eng::Canvas* CanvasCameraHandler::Canvas() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
  return canvas.Get();
}

eng::Camera* CanvasCameraHandler::UICamera() {
  if (!uiCamera)
    if (auto* world = eng::CurrentRenderWorld())
      for (eng::Camera* c : world->cameras)
        if (c->object().tag == "UICamera") uiCamera = c;
  return uiCamera.Get();
}

void CanvasCameraHandler::OnCreate() {
  auto* cameras = Pelno::FindService<CameraService>();
  // The local search is used only without a service; a service that finds no camera leaves
  // `worldCamera_` empty.
  worldCamera_ = cameras ? cameras->UICamera() : UICamera();
}

} // namespace game
