#pragma once
// Gives a canvas the UI camera: the camera service's, or the camera tagged
// "UICamera" when there is no camera service. Screen canvases here draw
// over the cameras' pictures without one; what needs the canvas's camera
// (screen points into a pop-up, as the censor mark does) asks this.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class Camera;
class Canvas;
} // namespace eng

namespace game {

class CanvasCameraHandler : public eng::Component {
public:
  ENG_TYPE(CanvasCameraHandler)

  eng::Canvas* Canvas();
  eng::Camera* UICamera();
  // The canvas's camera: what OnCreate set.
  eng::Camera* worldCamera() const { return worldCamera_.Get(); }

  void OnCreate() override;

private:
  eng::Ref<eng::Canvas> canvas;
  eng::Ref<eng::Camera> uiCamera;
  eng::Ref<eng::Camera> worldCamera_;
};

} // namespace game
