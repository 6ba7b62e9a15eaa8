#include "game/ui/LevelFailPopup.h"

#include "engine/ui/Button.h"
#include "game/core/SceneService.h"

namespace game {

ENG_REFLECT(LevelFailPopup, EndOfStoryPopup) { f("closeButton", &LevelFailPopup::closeButton); }

void LevelFailPopup::Initialize() {
  EndOfStoryPopup::Initialize();
  if (closeButton) Listen(closeButton->OnClick, [this] { CloseTheStream(); });
}

void LevelFailPopup::CloseTheStream() {
  if (auto* scenes = Pelno::GetService<SceneService>()) scenes->LoadGameScene(true);
  Disappear();
}

} // namespace game
