#pragma once
// The home menu's room-upgrade button, as the menu sees it: brought up to
// date before every appear. The economy provides it.
namespace game {

class IUpgradeButton {
public:
  virtual ~IUpgradeButton() = default;
  virtual void Init() = 0;
};

} // namespace game
