// The small components that sit beside buttons.
#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/SceneService.h"
#include "game/ui/ButtonHaptic.h"
#include "game/ui/MultiImageTargetGraphics.h"
#include "game/ui/PopupService.h"
#include "game/ui/RetryButtonHandler.h"
#include "game/ui/SettingsButtonHandler.h"
#include "game/ui/SettingsPopup.h"

namespace game {

ENG_REFLECT(ButtonHaptic, eng::Component) { f("hapticType", &ButtonHaptic::hapticType); }
ENG_REFLECT(MultiImageTargetGraphics, eng::Component) {
  f("targetGraphics", &MultiImageTargetGraphics::targetGraphics);
}
ENG_REFLECT(RetryButtonHandler, eng::Component) {}
ENG_REFLECT(SettingsButtonHandler, eng::Component) {}

eng::Button* ButtonHaptic::PlatformButton() {
  // Looks for the button again on each call until one is found, then keeps it; the result is null
  // while there is none.
  if (!button) button = GetComponent<eng::Button>();
  return button.Get();
}

void ButtonHaptic::Play() { eng::Engine::Current().Module<eng::Haptics>().Play(hapticType); }

void RetryButtonHandler::OnCreate() {
  // Without a platform button on the same object nothing is wired, and the handler stays idle.
  if (auto* platform = GetComponent<eng::Button>()) Listen(platform->OnClick, [this] { OnRetryButtonClick(); });
}

void RetryButtonHandler::OnRetryButtonClick() {
  // Lets one click through in the life of this component: the flag is set before the load is
  // requested and is not cleared here, so a quick second tap cannot request another load.
  if (isClicked) return;
  isClicked = true;
  if (auto* scenes = Pelno::GetService<SceneService>()) scenes->LoadGameScene(true);
}

void SettingsButtonHandler::OnCreate() {
  if (auto* platform = GetComponent<eng::Button>()) Listen(platform->OnClick, [this] { OnSettingsButtonClick(); });
}

void SettingsButtonHandler::OnSettingsButtonClick() {
  // Without a PopupService the click does nothing.
  if (auto* popups = Pelno::GetService<PopupService>()) popups->Show<SettingsPopup>();
}

} // namespace game
