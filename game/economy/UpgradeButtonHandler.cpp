/*
 * Opens the room overview on a click and keeps the badge in step with what can be bought. The
 * badge is worked out in a routine that stops the old pulse, waits briefly, asks the upgrade
 * service and then hides the badge or starts a new pulse.
 */
#include "game/economy/UpgradeButtonHandler.h"

#include "engine/tween/Tweens.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeService.h"

namespace game {

ENG_REFLECT(UpgradeButtonHandler, BaseButton) { f("notificationParent", &UpgradeButtonHandler::notificationParent); }

void UpgradeButtonHandler::Init() {
  clickConnection_ = onPointerClickEvent.Subscribe([this] { OnButtonPressed(); });
  UpdateNotificationStatus();
}

void UpgradeButtonHandler::UpdateNotificationStatus() {
  // While the button is inactive no routine is started, and the badge stays as it was.
  if (object().activeInHierarchy()) StartRoutine(CRUpdateBadge());
}

eng::Routine UpgradeButtonHandler::CRUpdateBadge() {
  if (!notificationParent) co_return;
  eng::Transform& badge = notificationParent->transform();
  // The old endless pulse has to end first, or two sequences would drive the same scale.
  pulse_.Kill();
  eng::Tweens::KillTarget(notificationParent.Get());
  co_await eng::WaitSeconds(0.25);
  auto* upgrades = Pelno::FindService<UpgradeService>();
  const bool affordable = upgrades && upgrades->GetTotalUpgradeableObjectCount() > 0;
  notificationParent->SetActive(affordable);
  if (!affordable) co_return;
  // Four yoyo loops go 1, 1.2, 1, 1.2, 1, so the badge rests at normal size during the pause; one
  // round takes 2.4 s.
  pulse_ =
      eng::Tweens::NewSequence()
          .Append(eng::Tweens::Scale(badge, 1, 0))
          .Append(eng::Tweens::Scale(badge, 1.2f, 0.1f).SetEase(eng::Ease::InOutSine).SetLoops(4, eng::LoopType::Yoyo))
          .AppendInterval(2)
          .SetLoops(-1)
          .SetTarget(eng::Ref<eng::Object>(notificationParent.Get()));
}

void UpgradeButtonHandler::OnButtonPressed() {
  if (auto* game = Pelno::FindService<GameService>()) game->SetCurrentGameState(GameState::RoomUpgrade);
  if (auto* upgrades = Pelno::FindService<UpgradeController>()) upgrades->EnterRoomUpgrade();
}

} // namespace game
