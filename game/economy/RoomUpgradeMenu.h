#pragma once
// The menu of the room overview (game state RoomUpgrade): a back button to
// normal play. Its content fades in once the camera has arrived (at the end
// of the overview entry or of a close-up exit, or at once when no move is
// under way).
#include "engine/core/Event.h"
#include "game/ui/BaseMenu.h"

namespace eng {
class CanvasGroup;
}

namespace game {

class DefaultButton;

class RoomUpgradeMenu : public BaseMenu {
public:
  ENG_TYPE(RoomUpgradeMenu)

  eng::Ref<eng::CanvasGroup> contentTransform; ///< The content, faded in and out.
  eng::Ref<DefaultButton> backButton;

  void ShowContent();
  void OnBackButtonPressed();

protected:
  void OnEnable() override;
  void OnDisable() override;
  void AppearStarted() override;
  void DisappearStarted() override;

private:
  eng::ScopedConnection backConnection_;
  std::vector<eng::ScopedConnection> moveConnections_;
};

} // namespace game
