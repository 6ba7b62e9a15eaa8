#pragma once
// The loading panel of scene loads: an iris (MaskFadePanelExtention) that
// covers the screen while scenes change. It draws over every sibling while
// it shows, and keeps an optional camera on only while it covers, so the
// screen has something to draw when no scene camera exists yet. Its picture
// and tint come from the application settings.
#include "engine/core/Object.h"
#include "game/core/ILoadingScreen.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Camera;
class Image;
} // namespace eng

namespace game {

class LoadingSpotlight : public BasePanel, public ILoadingScreen {
public:
  ENG_TYPE(LoadingSpotlight)

  using BasePanel::Appear;
  using BasePanel::Disappear;
  bool IsVisible() const override { return BasePanel::IsVisible(); }
  bool IsAppearing() const override { return BasePanel::IsAppearing(); }
  void Appear() override { BasePanel::Appear(); }
  void Disappear() override { BasePanel::Disappear(); }

  eng::Ref<eng::Image> loadingImage;
  eng::Ref<eng::Image> coloredLoadingImage;
  eng::Ref<eng::Camera> tempCamera; ///< Optional.

protected:
  void OnEnable() override;
  void PreAppear() override;
  void PostDisappear() override;

private:
  void SetCameraActive(bool active);
};

} // namespace game
