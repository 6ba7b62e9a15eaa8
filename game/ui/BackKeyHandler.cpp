/*
 * Polls the back key on each update and searches the pop-up list from its end for the first
 * visible BasePopup.
 */
#include "game/ui/BackKeyHandler.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/ui/BasePopup.h"
#include "game/ui/PopupService.h"

namespace game {

ENG_REFLECT(BackKeyHandler, eng::Component) {}

void BackKeyHandler::OnUpdate() {
  if (!eng::Engine::Current().Module<eng::Input>().KeyPressed(kBackKey)) return;
  auto* popups = Pelno::GetService<PopupService>();
  if (!popups) return;
  const auto live = popups->Popups();
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    auto* popup = dynamic_cast<BasePopup*>(*it);
    if (!popup || !popup->IsVisible()) continue;
    if (popup->backgroundButton) popup->OnBackgroundTap();
    // Returning even without a background button keeps the key from reaching a pop-up underneath.
    return; // only the one on top
  }
}

} // namespace game
