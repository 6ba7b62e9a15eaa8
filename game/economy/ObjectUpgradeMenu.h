#pragma once
// The menu of a slot's close-up (game state ObjectUpgrade): the offers and
// a back button to the overview.
//
// Offers, rebuilt on every appear and after every purchase: with several
// objects left, the cheapest for currency (or for a video when the player
// cannot pay) and the dearest for a video ("Free"); with one left, one
// video offer for it; with none, nothing, and one second later the menu
// goes back to the overview by itself.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/ui/BaseMenu.h"

namespace eng {
class CanvasGroup;
class RectTransform;
} // namespace eng

namespace game {

class DefaultButton;
class UpgradeableObjectController;
class UpgradeableObjectData;
class UpgradeableObjectUIHandlerBase;
struct UpgradeableObject;

class ObjectUpgradeMenu : public BaseMenu {
public:
  ENG_TYPE(ObjectUpgradeMenu)

  eng::Ref<eng::CanvasGroup> contentTransform;
  eng::Ref<DefaultButton> backButton;
  eng::Ref<eng::RectTransform> buttonsParentTransform; ///< Slides the offers in and out.
  eng::TemplateRef currencyUIHandlerTemplate;          ///< An UpgradeableObjectCurrencyUIHandler.
  eng::TemplateRef rewardedUIHandlerTemplate;          ///< An UpgradeableObjectRewardedUIHandler.

  void Init(UpgradeableObjectController* controller);
  UpgradeableObjectController* Controller() const;
  std::vector<UpgradeableObjectUIHandlerBase*> Offers() const;

  void UpdateUI();
  bool CanAfford() const;
  UpgradeableObjectUIHandlerBase* CreateButton(const UpgradeableObject* record, const eng::TemplateRef& original);
  void ResetUI();
  void ResetPreviewStates();
  void ShowContent();
  void HideContent();
  void OnUpgradeComplete();
  void OnBackButtonPressed();

protected:
  void OnEnable() override;
  void OnDisable() override;
  void AppearStarted() override;
  void DisappearStarted() override;

private:
  void ListenToOffers(bool listen);
  void ShowOffers();
  std::string ContentTag() const;
  eng::Routine CROnMaxOut();

  eng::Ref<eng::Component> upgradeableObjectController;
  const UpgradeableObjectData* upgradeableObjectData = nullptr;
  std::vector<eng::Ref<UpgradeableObjectUIHandlerBase>> offers_;
  std::vector<eng::ScopedConnection> offerConnections_;
  eng::ScopedConnection backConnection_, enterConnection_;
};

} // namespace game
