#pragma once
// The bar across the top of the home and upgrade screens: the streamer's
// picture (the one the player chose at the first start), name and title,
// which the player can edit (kept when editing ends), the follower count and
// the number of the current story.
//
// It follows the game state: it shows for Ready, RoomUpgrade and
// ObjectUpgrade (unless it is already showing) and hides for every other
// state. While shown, the follower label follows the data service.
#include "engine/core/Event.h"
#include "game/core/GameState.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Image;
class InputField;
class Text;
} // namespace eng

namespace game {

class DataService;

class TopBarHandler : public BasePanel {
public:
  ENG_TYPE(TopBarHandler)

  eng::Ref<eng::InputField> userNameField;
  eng::Ref<eng::InputField> userTitleField;
  eng::Ref<eng::Text> followerCount;
  eng::Ref<eng::Text> liveCount;
  eng::Ref<eng::Image> avatar; ///< shows the player's streamer ("Me" of the sender data)

  void GetUserDetails();
  void SetUserName(const std::string& name);
  void SetUserTitle(const std::string& title);
  void ChangeFollowerCount(int value);
  void ShowAvatar();
  void OnGameStateChanged(GameState state);

protected:
  void Initialize() override;
  void OnEnable() override;
  void OnDisable() override;
  void PreAppear() override;
  void PreDisappear() override;

private:
  eng::Routine CRAppearAfterFrame();

  eng::Ref<DataService> dataService;
  eng::ScopedConnection stateConnection_, choiceConnection_, followerConnection_, nameConnection_, titleConnection_;
};

} // namespace game
