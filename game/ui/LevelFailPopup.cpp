/*
 * Both buttons end in CloseTheStream, which requests the scene reload and then hides the pop-up;
 * retry differs by one flag set beforehand.
 */
#include "game/ui/LevelFailPopup.h"

#include "engine/ui/Button.h"
#include "game/core/SceneService.h"
#include "game/ui/HomeMenu.h"

namespace game {

ENG_REFLECT(LevelFailPopup, EndOfStoryPopup) {
  f("closeButton", &LevelFailPopup::closeButton)("retryButton", &LevelFailPopup::retryButton);
}

void LevelFailPopup::Initialize() {
  EndOfStoryPopup::Initialize();
  if (closeButton) Listen(closeButton->OnClick, [this] { CloseTheStream(); });
  if (retryButton) Listen(retryButton->OnClick, [this] { TryAgain(); });
}

void LevelFailPopup::CloseTheStream() {
  if (auto* scenes = Pelno::GetService<SceneService>()) scenes->LoadGameScene(true);
  Disappear();
}

void LevelFailPopup::TryAgain() {
  // The flag is static, so it outlives the reload and reaches the new scene's home menu.
  HomeMenu::goLiveOnAppear = true;
  CloseTheStream();
}

} // namespace game
