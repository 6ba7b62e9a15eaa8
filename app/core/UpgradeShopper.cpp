/*
 * Makes a purchase trip without remembering which screen it is on: each Step() reads the current
 * game state and makes at most one press, and later steps act on whatever state the game is in by
 * then. tripTaken_ allows one trip until NewVisit(), and boughtThisTrip_ allows one slot to be
 * opened per trip. A true result also covers steps that only wait for a menu, the camera or an
 * object.
 */
#include "app/core/UpgradeShopper.h"

#include <fmt/format.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/economy/ObjectUpgradeMenu.h"
#include "game/economy/RoomUpgradeMenu.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeService.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/economy/UpgradeableObjectUIHandlerBase.h"
#include "game/economy/UpgradeableObjectWorldButtonHandler.h"
#include "game/economy/UpgradeableObjectWorldUIHandler.h"
#include "game/ui/DefaultButton.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/MenuService.h"
#include "game/ui/PopupService.h"

namespace app {
namespace {
// The upgrade controller with no camera move under way.
game::UpgradeController* StillController() {
  // Null both when there is no controller and when it is moving, so callers wait in either case.
  auto* controller = game::Pelno::FindService<game::UpgradeController>();
  return controller && !controller->IsMoving() ? controller : nullptr;
}
} // namespace

bool UpgradeShopper::Step() {
  auto* gameService = game::Pelno::FindService<game::GameService>();
  if (!gameService) return false;
  switch (gameService->CurrentGameState()) {
    case game::GameState::Ready:
      return AtHome();
    case game::GameState::RoomUpgrade:
      return InOverview();
    case game::GameState::ObjectUpgrade:
      return InCloseUp();
    default:
      return false;
  }
}

bool UpgradeShopper::AtHome() {
  if (tripTaken_) return false;
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* home = menus ? dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()) : nullptr;
  auto* popups = game::Pelno::FindService<game::PopupService>();
  auto* upgrades = game::Pelno::FindService<game::UpgradeService>();
  auto* button = home ? dynamic_cast<game::BaseButton*>(home->upgradeButton.Get()) : nullptr;
  // Every check comes before tripTaken_ is set, so a visit where a popup is open or nothing is
  // affordable yet does not use up the trip. A missing popup service counts as no popup.
  if (!home || !home->IsVisible() || (popups && popups->IsAnyVisible()) || !button || !upgrades ||
      !upgrades->CanAffordAnyUpgrade())
    return false;
  tripTaken_ = true;
  boughtThisTrip_ = false;
  button->Tap();
  return true;
}

bool UpgradeShopper::InOverview() {
  auto* menu = game::MenuService::Get<game::RoomUpgradeMenu>();
  game::UpgradeController* controller = StillController();
  if (!menu || !menu->IsVisible() || !controller) return true; // wait for the camera
  if (!boughtThisTrip_) {
    game::UpgradeableObjectController* cheapest = nullptr;
    float price = 0;
    for (auto* slot : controller->UpgradeableObjectControllers()) {
      const auto* data = slot->GetUpgradeableObjectData();
      const auto* offer = data ? data->GetObjectForCurrencyUpgrade() : nullptr;
      // Keeps the cheapest affordable offer, the earlier slot on a tie: with prices 50, 30, 30 the
      // second replaces the first and the third is skipped, as 30 >= 30.
      if (!offer || !offer->CanAfford() || (cheapest && offer->price >= price)) continue;
      cheapest = slot;
      price = offer->price;
    }
    auto* world = cheapest ? cheapest->GetUpgradeableObjectWorldUIHandler() : nullptr;
    auto* button = world ? world->GetUpgradeButtonHandler() : nullptr;
    if (button && button->upgradeButton) {
      boughtThisTrip_ = true; // one look per trip, bought or not
      button->upgradeButton->Click();
      return true;
    }
  }
  // Reached when a slot was already opened on this trip, or when no affordable slot has a button
  // to press.
  if (menu->backButton) menu->backButton->Tap();
  return true;
}

bool UpgradeShopper::InCloseUp() {
  auto* menu = game::MenuService::Get<game::ObjectUpgradeMenu>();
  if (!menu || !menu->IsVisible() || !StillController()) return true;
  game::UpgradeableObjectController* slot = menu->Controller();
  if (slot && slot->IsInProgress()) return true; // the bought object is still dropping in
  for (auto* offer : menu->Offers()) {
    // Takes the first affordable coin offer in the menu's order, not the cheapest; the cast passes
    // over handlers of other kinds.
    if (!dynamic_cast<game::UpgradeableObjectCurrencyUIHandler*>(offer) || !offer->Offered() ||
        !offer->Offered()->CanAfford() || !offer->upgradeButton)
      continue;
    const game::UpgradeableObject& object = *offer->Offered();
    eng::Log::Info(fmt::format("bought '{}' for {} coins", object.objectID, eng::fmtnum::Plain(object.price)));
    ++bought_;
    offer->upgradeButton->Tap();
    return true;
  }
  // Only a step that finds no affordable coin offer goes back, so one close-up can press several
  // offers, one per step.
  if (menu->backButton) menu->backButton->Tap();
  return true;
}

} // namespace app
