/*
 * Fills the top bar from the data, sender and level services and writes the player's edits back to
 * the data service. Two groups of subscriptions have different lifetimes: game state and character
 * choice are followed from OnEnable to OnDisable, while follower count and text edits are followed
 * from PreAppear to PreDisappear. The first group decides when the bar shows, the second keeps it
 * current while it does.
 */
#include "game/economy/TopBarHandler.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/DataService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/GameService.h"
#include "game/core/ILevelService.h"
#include "game/core/Pelno.h"
#include "game/senders/SenderDataService.h"

namespace game {

ENG_REFLECT(TopBarHandler, BasePanel) {
  f("userNameField", &TopBarHandler::userNameField)("userTitleField", &TopBarHandler::userTitleField)(
      "followerCount", &TopBarHandler::followerCount)("liveCount", &TopBarHandler::liveCount)("avatar",
                                                                                              &TopBarHandler::avatar);
}

void TopBarHandler::Initialize() {
  BasePanel::Initialize();
  dataService = Pelno::FindService<DataService>();
  StartRoutine(CRAppearAfterFrame());
}

eng::Routine TopBarHandler::CRAppearAfterFrame() {
  co_await eng::EndOfFrame();
  Appear();
}

void TopBarHandler::OnEnable() {
  BasePanel::OnEnable();
  if (auto* game = Pelno::FindService<GameService>()) {
    stateConnection_ = game->OnGameStateChanged.Subscribe([this](GameState state) { OnGameStateChanged(state); });
    // The number passed along is ignored; ShowAvatar reads the picture afresh from the sender
    // data.
    choiceConnection_ = game->OnCharacterChosen.Subscribe([this](int) { ShowAvatar(); });
  }
}

void TopBarHandler::OnDisable() {
  BasePanel::OnDisable();
  stateConnection_.Disconnect();
  choiceConnection_.Disconnect();
}

void TopBarHandler::OnGameStateChanged(GameState state) {
  const bool shows = state == GameState::Ready || state == GameState::RoomUpgrade || state == GameState::ObjectUpgrade;
  if (!shows) Disappear();
  else if (!(IsAppearing() && IsVisible())) Appear();
}

void TopBarHandler::GetUserDetails() {
  if (dataService) {
    if (userNameField) userNameField->SetText(dataService->UserName());
    if (userTitleField) userTitleField->SetText(dataService->UserTitle());
    ChangeFollowerCount(dataService->FollowerCount());
  }
  ShowAvatar();
  auto* levels = Pelno::TryGetService<ILevelService>();
  // Without a level service the label falls back to story 0.
  if (liveCount) liveCount->SetText(ExtensionHelpers::AbbrivateNum(levels ? levels->CurrentStoryIndex() : 0));
}

void TopBarHandler::ShowAvatar() {
  auto* senders = Pelno::FindService<SenderDataService>();
  const auto me = senders ? senders->GetUser(CharacterType::Me) : nullptr;
  // A missing user or an empty image name leaves the present sprite in place.
  if (avatar && me && !me->Image().empty()) avatar->SetSprite(me->Image());
}

void TopBarHandler::SetUserName(const std::string& name) {
  if (dataService) dataService->SetUserName(name);
}

void TopBarHandler::SetUserTitle(const std::string& title) {
  if (dataService) dataService->SetUserTitle(title);
}

void TopBarHandler::ChangeFollowerCount(int value) {
  if (followerCount) followerCount->SetText(ExtensionHelpers::AbbrivateNum(value));
}

void TopBarHandler::PreAppear() {
  BasePanel::PreAppear();
  // Puts the current values in first, since the follower event only brings later changes.
  GetUserDetails();
  if (dataService)
    followerConnection_ =
        dataService->OnFollowerCountChange.Subscribe([this](int value) { ChangeFollowerCount(value); });
  if (userNameField)
    nameConnection_ = userNameField->OnEndEdit.Subscribe([this](const std::string& text) { SetUserName(text); });
  if (userTitleField)
    titleConnection_ = userTitleField->OnEndEdit.Subscribe([this](const std::string& text) { SetUserTitle(text); });
}

// The game state subscription is left alone here, because it is what brings the hidden bar back.
void TopBarHandler::PreDisappear() {
  BasePanel::PreDisappear();
  followerConnection_.Disconnect();
  nameConnection_.Disconnect();
  titleConnection_.Disconnect();
}

} // namespace game
