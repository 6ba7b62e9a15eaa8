/*
 * Gathers the page's buttons on demand, then enables and pops in each one.
 */
#include "game/dialogs/ActionSubPopup.h"

#include "game/dialogs/ActionPopupButton.h"

namespace game {

ENG_REFLECT(ActionSubPopup, eng::Component) {
  f("id", &ActionSubPopup::id)("actionButtons", &ActionSubPopup::actionButtons);
}

const std::vector<eng::Ref<ActionPopupButton>>& ActionSubPopup::ActionButtons() {
  // An authored list is used as it stands; otherwise the children found are kept for later calls.
  if (actionButtons.empty())
    for (ActionPopupButton* button : object().GetComponentsInChildren<ActionPopupButton>(true))
      actionButtons.emplace_back(button);
  return actionButtons;
}

void ActionSubPopup::Appear() {
  for (const auto& button : ActionButtons()) {
    if (!button) continue;
    button->EnableButton();
    // Index 2 waits 0.3 x 0.6 x 2 = 0.36 s.
    button->PlayTween(kPopInSeconds, kPopInDelayShare);
  }
}

} // namespace game
