/*
 * Switches two sets of scene objects by whether a rewarded video is available, and gives an
 * upgrade button setters that skip a label or picture that isn't assigned. The checker asks for
 * the state once at start and then relies on the change event; both paths meet in Apply.
 */
#include "game/economy/RewardedAvailabilityChecker.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ItemUpgradeButton.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

ENG_REFLECT(RewardedAvailabilityChecker, eng::Component) {
  f("onRewardedObjects", &RewardedAvailabilityChecker::onRewardedObjects)(
      "offRewardedObjects", &RewardedAvailabilityChecker::offRewardedObjects);
}
ENG_REFLECT(ItemUpgradeButton, eng::Component) {
  f("upgradeItemImage", &ItemUpgradeButton::upgradeItemImage)("price", &ItemUpgradeButton::price);
}

void RewardedAvailabilityChecker::OnStart() { Apply(PelnoFramework::HasRewardedVideo()); }

void RewardedAvailabilityChecker::OnEnable() {
  // The lambda holds a bare this, so the connection must not outlive the component's active time;
  // OnDisable ends it.
  connection_ = PelnoFramework::OnRewardedAvailabilityChanged().Subscribe([this](bool has) { Apply(has); });
}

void RewardedAvailabilityChecker::OnDisable() { connection_.Disconnect(); }

void RewardedAvailabilityChecker::Apply(bool hasRewarded) {
  for (const auto& o : onRewardedObjects)
    if (o) o->SetActive(hasRewarded);
  for (const auto& o : offRewardedObjects)
    if (o) o->SetActive(!hasRewarded);
}

eng::Button* ItemUpgradeButton::Button() {
  // Looked up on first use and kept; without a Button the result is null and the next call
  // searches again.
  if (!_button) _button = GetComponent<eng::Button>();
  return _button.Get();
}

void ItemUpgradeButton::SetPriceText(const std::string& text) {
  if (price) price->SetText(text);
}

void ItemUpgradeButton::SetReferenceImage(const std::string& sprite) {
  if (upgradeItemImage) upgradeItemImage->SetSprite(sprite);
}

} // namespace game
