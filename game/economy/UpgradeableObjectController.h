#pragma once
// One upgradeable slot in the room. When the room loads it shows the slot's
// active object (on a fresh save it first makes the object placed under it
// in the scene the unlocked, active default); it previews other objects
// and swaps in a bought one with its appear animation.
//
// A slot is idle or busy: while a preview or purchase runs, another preview
// or a direct CRUpgradeObjectById is dropped. Purchases that spend the
// player's currency go through PurchaseObjectById instead, which takes the
// currency only when the slot takes the purchase, and rewarded grants
// through GrantObjectById, which waits for the slot to be idle: a purchase
// is never paid for and then dropped.
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/economy/UpgradeableObjectData.h"

namespace game {

class UpgradeController;
class UpgradeableObjectHandler;
class UpgradeableObjectWorldUIHandler;

class UpgradeableObjectController : public eng::Component {
public:
  ENG_TYPE(UpgradeableObjectController)

  eng::AssetRef<UpgradeableObjectData> upgradeableObjectData; ///< The slot's objects.
  eng::Ref<eng::VirtualCamera> upgradeableObjectCamera;       ///< Frames the slot in close-up; on only then.
  eng::Ref<eng::SceneObject> lookAtTarget;                    ///< Where the close-up looks.
  eng::Ref<UpgradeableObjectWorldUIHandler> upgradeableObjectWorldUIHandler; ///< The slot's overview button.

  const game::UpgradeableObjectData* GetUpgradeableObjectData() const { return upgradeableObjectData.get(); }
  eng::VirtualCamera* GetUpgradeableObjectCamera() const { return upgradeableObjectCamera.Get(); }
  eng::SceneObject* GetLookAtTarget() const { return lookAtTarget.Get(); }
  game::UpgradeableObjectWorldUIHandler* GetUpgradeableObjectWorldUIHandler() const {
    return upgradeableObjectWorldUIHandler.Get();
  }
  UpgradeableObjectHandler* ActiveObjectHandler() const { return activeObjectHandler.Get(); }
  UpgradeableObjectHandler* PreviewObjectHandler() const { return previewObjectHandler.Get(); }
  bool IsInProgress() const { return isInProgress; }
  bool HasUsedPreview() const { return hasUsedPreview; }

  void Init(UpgradeController* controller);
  UpgradeableObjectHandler* GetBaseObject();
  void InstantiateActiveObject();
  void InstantiatePreviewObject(const std::string& objectID, bool isInstant);
  bool CanUpgrade() const;

  eng::RoutineHandle UpgradeObjectById(const std::string& objectID, bool isInstant);
  eng::RoutineHandle PreviewObjectByID(const std::string& objectID);
  eng::RoutineHandle ResetPreviewState(bool isInstant);
  eng::Routine CRUpgradeObjectById(std::string objectID, bool isInstant);
  eng::Routine CRPreviewObjectByID(std::string objectID);
  eng::Routine CRResetPreviewState(bool isInstant);

  // The slot would take a purchase of `objectID` now: it is idle and the id
  // names one of its objects that is not owned yet.
  bool CanAcceptPurchase(const std::string& objectID) const;
  // Takes `price` of the first currency and starts the purchase, only when
  // the slot accepts it and the player can pay; false, nothing spent, else.
  bool PurchaseObjectById(const std::string& objectID);
  // A purchase already paid for (a watched video): it runs as soon as the
  // slot is idle. False when the id names no object of the slot.
  bool GrantObjectById(const std::string& objectID);

protected:
  void OnDestroy() override;

private:
  UpgradeableObjectHandler* Instantiate(const UpgradeableObject& record);
  eng::Routine CRGrantWhenIdle(std::string objectID);

  eng::Ref<UpgradeableObjectHandler> baseObjectHandler;
  eng::Ref<UpgradeableObjectHandler> activeObjectHandler;
  eng::Ref<UpgradeableObjectHandler> previewObjectHandler;
  eng::Ref<UpgradeController> upgradeController;
  bool hasUsedPreview = false;
  bool isInProgress = false;
  eng::ScopedConnection exitConnection_;
};

} // namespace game
