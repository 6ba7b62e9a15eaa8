/*
 * Connects tabs to pages and pages to closing. A tab's OnSelected reaches InstantiateSubPopup,
 * which resets the other tabs, hides the old page and shows the new one; a button's OnActionFire
 * then leads to Disappear. Both connection lists are scoped, so clearing one unsubscribes
 * everything in it.
 */
#include "game/dialogs/ActionsPopup.h"

#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/ActionPopupButton.h"
#include "game/dialogs/ActionPopupSelectionButton.h"
#include "game/dialogs/ActionSubPopup.h"

namespace game {

ENG_REFLECT(ActionsPopup, BasePopup) {
  f("subPopupHolder", &ActionsPopup::subPopupHolder)("selectionButtons", &ActionsPopup::selectionButtons);
}

void ActionsPopup::PreAppear() {
  BasePopup::PreAppear();
  tabConnections_.clear();
  for (const auto& tab : selectionButtons) {
    if (!tab) continue;
    tab->Init();
    tabConnections_.emplace_back(tab->OnSelected.Subscribe(
        [this](ActionPopupSelectionButton& selected, ActionSubPopup* page) { InstantiateSubPopup(selected, page); }));
  }
  // A separate pass, because the initial tab raises OnSelected right here: by now every tab must
  // be subscribed and have its colours stored for ChangeColor(false).
  for (const auto& tab : selectionButtons)
    if (tab) tab->CheckFirstColor();
}

void ActionsPopup::PreDisappear() {
  BasePopup::PreDisappear();
  tabConnections_.clear();
  pageConnections_.clear();
}

void ActionsPopup::InstantiateSubPopup(ActionPopupSelectionButton& currentSelectionButton, ActionSubPopup* subPopup) {
  if (preSelectionButton == &currentSelectionButton) return;
  preSelectionButton = &currentSelectionButton;
  for (const auto& tab : selectionButtons)
    if (tab && tab.Get() != &currentSelectionButton) tab->ChangeColor(false);
  // Done before the null check, so a tab without a page leaves the area empty instead of showing
  // the previous tab's page.
  HidePreviousPage();
  if (!subPopup) {
    eng::Log::Error("ActionsPopup: tab '" + currentSelectionButton.object().name + "' has no page to show.");
    return;
  }
  ShowPage(*subPopup);
}

void ActionsPopup::HidePreviousPage() {
  pageConnections_.clear();
  // Hidden rather than destroyed; createdSubPopups still holds it for FindCreated.
  if (preSupPopup) preSupPopup->object().SetActive(false);
  preSupPopup = nullptr;
  spawnedSubPopup = nullptr;
}

void ActionsPopup::ShowPage(const ActionSubPopup& subPopup) {
  if (ActionSubPopup* created = FindCreated(subPopup)) {
    spawnedSubPopup = created;
  } else {
    // Without an authored holder the page goes directly under the pop-up.
    eng::SceneObject* holder = subPopupHolder ? &subPopupHolder->object() : &object();
    spawnedSubPopup = eng::Instantiate(subPopup, holder);
    if (!spawnedSubPopup) return;
    createdSubPopups.push_back(spawnedSubPopup);
  }
  // Page templates are kept inactive inside the pop-up, and so is their copy.
  spawnedSubPopup->object().SetActive(true);
  spawnedSubPopup->Appear();
  // The old page's connections were cleared in HidePreviousPage, so only the page on show can
  // close the pop-up.
  for (const auto& button : spawnedSubPopup->ActionButtons())
    if (button) pageConnections_.emplace_back(button->OnActionFire.Subscribe([this] { ListenActionButtons(); }));
  preSupPopup = spawnedSubPopup;
}

ActionSubPopup* ActionsPopup::FindCreated(const ActionSubPopup& subPopup) const {
  // Matching is by id alone: two templates sharing an id would share the first one's copy.
  for (const auto& page : createdSubPopups)
    if (page && page->ID() == subPopup.ID()) return page.Get();
  return nullptr;
}

void ActionsPopup::ListenActionButtons() { Disappear(); }

} // namespace game
