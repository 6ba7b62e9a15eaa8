/*
 * Enabling the panel dresses its images from the settings; the hooks before appear and after
 * disappear move it to the front and switch the temporary camera.
 */
#include "game/ui/LoadingSpotlight.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/Pelno.h"

namespace game {

ENG_REFLECT(LoadingSpotlight, BasePanel) {
  f("loadingImage", &LoadingSpotlight::loadingImage)("coloredLoadingImage", &LoadingSpotlight::coloredLoadingImage)(
      "tempCamera", &LoadingSpotlight::tempCamera);
}

void LoadingSpotlight::OnEnable() {
  const PelnoSettings* settings = Pelno::Settings();
  // Without settings the images keep the look they already have.
  if (!settings) return;
  if (loadingImage) loadingImage->SetSprite(settings->LoadingSprite());
  if (coloredLoadingImage) {
    coloredLoadingImage->SetSprite(settings->LoadingSprite());
    coloredLoadingImage->color = settings->LoadingColor();
  }
}

void LoadingSpotlight::SetCameraActive(bool active) {
  if (tempCamera) tempCamera->object().SetActive(active);
}

void LoadingSpotlight::PreAppear() {
  // The last sibling is drawn on top, so this precedes the appear animation.
  object().SetAsLastSibling();
  SetCameraActive(true);
}

void LoadingSpotlight::PostDisappear() {
  object().SetAsLastSibling();
  SetCameraActive(false);
}

} // namespace game
