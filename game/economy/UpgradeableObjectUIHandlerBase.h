#pragma once
// One offer of the object menu: a preview button with the object's picture
// and a highlight frame, and a buy button with the price. Pressing preview
// shows the object in its slot; pressing buy buys it (for currency or a
// rewarded video, by kind) and raises OnUpgradeComplete.
//
// A currency purchase is refused, with the warning haptic and nothing
// spent, when the player cannot pay or the slot is busy or already owns
// the object. A rewarded grant waits for a busy slot, so a watched video
// always gives its object.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class DefaultButton;
class UpgradeableObjectController;
struct UpgradeableObject;

class UpgradeableObjectUIHandlerBase : public eng::Component {
public:
  ENG_TYPE(UpgradeableObjectUIHandlerBase)

  eng::Ref<DefaultButton> previewButton;
  eng::Ref<eng::Image> previewImage;
  eng::Ref<eng::Image> previewStroke; ///< The frame around the previewed offer.
  eng::Ref<DefaultButton> upgradeButton;
  eng::Ref<eng::Text> priceText;

  eng::Event<> OnUpgradeComplete;

  const UpgradeableObject* Offered() const { return upgradeableObject; }
  UpgradeableObjectController* Controller() const;

  virtual void Init(UpgradeableObjectController* controller, const UpgradeableObject* record);
  virtual void UpdateUI();
  virtual void SetPreviewState(bool active);
  virtual void OnPreviewButtonPressed();
  virtual void OnUpgradeButtonPressed() = 0;

protected:
  void OnDestroy() override;
  void OnFingerDown();
  void OnFingerUp();
  std::string AnimationTag() const;

  eng::Ref<eng::Component> upgradeableObjectController;
  const UpgradeableObject* upgradeableObject = nullptr;
  std::vector<eng::ScopedConnection> connections_;
};

class UpgradeableObjectCurrencyUIHandler : public UpgradeableObjectUIHandlerBase {
public:
  ENG_TYPE(UpgradeableObjectCurrencyUIHandler)
  void OnUpgradeButtonPressed() override;
};

class UpgradeableObjectRewardedUIHandler : public UpgradeableObjectUIHandlerBase {
public:
  ENG_TYPE(UpgradeableObjectRewardedUIHandler)
  void UpdateUI() override;
  void OnUpgradeButtonPressed() override;
};

} // namespace game
