#pragma once
// A tabbed choice of actions: tabs along the top, each opening a page of
// action buttons; the pop-up closes as soon as any action fires.
//
// - On opening, the initial tab selects itself and its page is made.
// - Selecting the tab already selected does nothing. Selecting another one
//   hides the page shown, shows the new tab's page (made from its template
//   the first time, the same copy again afterwards, matched by page id) and
//   pops its buttons in again.
// - Before it disappears it stops hearing the tabs and the page's buttons,
//   so nothing a late tap raises reaches a closing pop-up.
//
// Authoring: each tab's `subPopup` names a page kept inactive inside the
// pop-up (a "template" node naming a page file); the page shown is a copy
// of it made under `subPopupHolder`.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/BasePopup.h"

namespace eng {
class RectTransform;
}

namespace game {

class ActionPopupSelectionButton;
class ActionSubPopup;

class ActionsPopup : public BasePopup {
public:
  ENG_TYPE(ActionsPopup)

  eng::Ref<eng::RectTransform> subPopupHolder; ///< Pages are made under it.
  std::vector<eng::Ref<ActionPopupSelectionButton>> selectionButtons;

  ActionSubPopup* SpawnedSubPopup() const { return spawnedSubPopup.Get(); }
  ActionPopupSelectionButton* PreSelectionButton() const { return preSelectionButton.Get(); }
  const std::vector<eng::Ref<ActionSubPopup>>& CreatedSubPopups() const { return createdSubPopups; }

  // Heard on every tab's OnSelected while the pop-up is open.
  void InstantiateSubPopup(ActionPopupSelectionButton& currentSelectionButton, ActionSubPopup* subPopup);
  // Heard on the shown page's buttons: any fired action closes the pop-up.
  void ListenActionButtons();

protected:
  void PreAppear() override;
  void PreDisappear() override;

private:
  void ShowPage(const ActionSubPopup& subPopup);
  ActionSubPopup* FindCreated(const ActionSubPopup& subPopup) const;
  void HidePreviousPage();

  eng::Ref<ActionSubPopup> preSupPopup;
  eng::Ref<ActionSubPopup> spawnedSubPopup;
  eng::Ref<ActionPopupSelectionButton> preSelectionButton;
  std::vector<eng::Ref<ActionSubPopup>> createdSubPopups;
  std::vector<eng::ScopedConnection> tabConnections_;
  std::vector<eng::ScopedConnection> pageConnections_;
};

} // namespace game
