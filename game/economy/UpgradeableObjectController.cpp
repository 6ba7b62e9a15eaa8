/*
 * Keeps one slot showing the right object: a template copy that is replaced when the player
 * previews or acquires another. Ownership and the active choice live in the data's saved flags, so
 * a swap writes those first and then builds whatever the data reports as active. Previews save
 * nothing; the active copy is hidden but kept, which lets a reset bring it back. The preview and
 * upgrade routines share isInProgress and leave at once when it is already set. Init comes first,
 * since it builds the initial active copy.
 */
#include "game/economy/UpgradeableObjectController.h"

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeableObjectHandler.h"
#include "game/economy/UpgradeableObjectTweenerBase.h"
#include "game/economy/UpgradeableObjectWorldUIHandler.h"

namespace game {

ENG_REFLECT(UpgradeableObjectController, eng::Component) {
  f("upgradeableObjectData", &UpgradeableObjectController::upgradeableObjectData)(
      "upgradeableObjectCamera", &UpgradeableObjectController::upgradeableObjectCamera)(
      "lookAtTarget", &UpgradeableObjectController::lookAtTarget)(
      "upgradeableObjectWorldUIHandler", &UpgradeableObjectController::upgradeableObjectWorldUIHandler);
}

namespace {
constexpr float kSwapSeconds = 0.2f; // an object's appear in a swap or after a preview

// Waits for a tween, or one frame when there is none.
eng::Routine CRWaitFor(eng::Tween tween) {
  // An object without a tweener yields an inactive tween; the one-frame wait then still holds the
  // calling routine, and so its busy flag, past the current frame.
  if (tween.IsActive()) co_await tween;
  else co_await eng::NextFrame();
}
} // namespace

// The scene-placed object serves as a default only: its id is read, then it is destroyed and a
// template copy takes its place, even when both show the same object. Without data or an active
// object the slot stays empty.
void UpgradeableObjectController::Init(UpgradeController* controller) {
  upgradeController = controller;
  UpgradeableObjectHandler* base = GetBaseObject();
  const auto* data = upgradeableObjectData.get();
  // Seeds the save only while nothing is owned, so a returning player's choice is not overwritten.
  if (base && data && !data->HasUnlockedObject()) {
    data->UnlockObjectByID(base->ObjectID());
    data->SetActiveObjectByID(base->ObjectID());
  }
  if (base) eng::DestroyImmediate(&base->object());
  InstantiateActiveObject();
  // Init leaves a tweened copy in its away state, so it has to be brought in; 0 seconds does that
  // without a visible animation.
  if (activeObjectHandler) activeObjectHandler->Appear(0);
  if (upgradeableObjectWorldUIHandler) upgradeableObjectWorldUIHandler->Init(this);
  // Leaving the upgrade view drops any preview, whichever slot the event names. The callback
  // captures `this`, which is why OnDestroy cuts the connection.
  if (controller)
    exitConnection_ = controller->OnExitObjectUpgradeStarted.Subscribe(
        [this](UpgradeableObjectController*) { ResetPreviewState(false); });
}

void UpgradeableObjectController::OnDestroy() { exitConnection_.Disconnect(); }

// Searches below the slot, where the copies are made too, so the result is the scene-placed object
// only before Init has replaced it.
UpgradeableObjectHandler* UpgradeableObjectController::GetBaseObject() {
  baseObjectHandler = GetComponentInChildren<UpgradeableObjectHandler>(true);
  return baseObjectHandler.Get();
}

bool UpgradeableObjectController::CanUpgrade() const {
  return upgradeableObjectData && upgradeableObjectData->CanUpgrade();
}

// Returns null when the template, the copy or its handler is missing; callers store that null and
// test it before use.
UpgradeableObjectHandler* UpgradeableObjectController::Instantiate(const UpgradeableObject& record) {
  if (!record.objectTemplate) {
    eng::Log::Error("Upgradeable object '" + record.objectID + "' has no template");
    return nullptr;
  }
  eng::SceneObject* copy = eng::Instantiate(*record.objectTemplate, &object());
  if (!copy) return nullptr;
  // The template's place is a place in the room, wherever the slot stands.
  eng::Transform& t = copy->transform();
  // Reads the authored local values, then applies them as world values. With a slot at (5,0,0),
  // unrotated and unscaled, a template at (1,0,2) would stand at (6,0,2); this puts it at (1,0,2).
  const glm::vec3 position = t.localPosition;
  const glm::quat rotation = t.localRotation;
  t.SetPosition(position);
  t.SetRotation(rotation);
  auto* handler = copy->GetComponent<UpgradeableObjectHandler>();
  if (!handler) {
    eng::Log::Error("The template of upgradeable object '" + record.objectID + "' has no UpgradeableObjectHandler");
    eng::DestroyImmediate(copy);
    return nullptr;
  }
  // The handler keeps this pointer, so the record must stay in place in the data's list while the
  // copy exists.
  handler->Init(&record);
  return handler;
}

// Overwrites the handler without destroying the copy it pointed to; a caller replacing an object
// destroys the old one first.
void UpgradeableObjectController::InstantiateActiveObject() {
  const auto* data = upgradeableObjectData.get();
  const UpgradeableObject* active = data ? data->GetActiveObject() : nullptr;
  activeObjectHandler = active ? Instantiate(*active) : nullptr;
}

void UpgradeableObjectController::InstantiatePreviewObject(const std::string& objectID, bool) {
  const auto* data = upgradeableObjectData.get();
  const UpgradeableObject* record = data ? data->GetObjectByID(objectID) : nullptr;
  previewObjectHandler = record ? Instantiate(*record) : nullptr;
  // Set even when the id is unknown, because the caller has already hidden the active object and a
  // reset must show it again.
  hasUsedPreview = true;
}

eng::RoutineHandle UpgradeableObjectController::UpgradeObjectById(const std::string& objectID, bool isInstant) {
  return StartRoutine(CRUpgradeObjectById(objectID, isInstant));
}

eng::RoutineHandle UpgradeableObjectController::PreviewObjectByID(const std::string& objectID) {
  return StartRoutine(CRPreviewObjectByID(objectID));
}

eng::RoutineHandle UpgradeableObjectController::ResetPreviewState(bool isInstant) {
  return StartRoutine(CRResetPreviewState(isInstant));
}

// Takes the id by value: the routine outlives the call that started it, so a reference could
// dangle after the first wait.
eng::Routine UpgradeableObjectController::CRPreviewObjectByID(std::string objectID) {
  if (isInProgress) co_return;
  isInProgress = true;
  if (previewObjectHandler) eng::DestroyImmediate(&previewObjectHandler->object());
  if (activeObjectHandler) activeObjectHandler->Disappear(0);
  InstantiatePreviewObject(objectID, false);
  eng::Tween appear = previewObjectHandler ? previewObjectHandler->Appear(kSwapSeconds) : eng::Tween();
  co_await CRWaitFor(appear);
  isInProgress = false;
}

eng::Routine UpgradeableObjectController::CRResetPreviewState(bool) {
  if (hasUsedPreview) {
    // Cleared first, so a repeated reset does nothing but wait for the end of the frame.
    hasUsedPreview = false;
    if (previewObjectHandler) eng::DestroyImmediate(&previewObjectHandler->object());
    previewObjectHandler = nullptr;
    if (activeObjectHandler) activeObjectHandler->Appear(kSwapSeconds);
  }
  co_await eng::EndOfFrame();
}

eng::Routine UpgradeableObjectController::CRUpgradeObjectById(std::string objectID, bool isInstant) {
  if (isInProgress) co_return;
  isInProgress = true;
  // InstantiateActiveObject reads the active flag, so the save must change before the new copy is
  // built.
  if (const auto* data = upgradeableObjectData.get()) {
    data->UnlockObjectByID(objectID);
    data->SetActiveObjectByID(objectID);
  }
  // Without this, a later reset would replay the appear animation on the newly acquired object.
  hasUsedPreview = false;
  if (previewObjectHandler) eng::DestroyImmediate(&previewObjectHandler->object());
  if (activeObjectHandler) eng::DestroyImmediate(&activeObjectHandler->object());
  previewObjectHandler = nullptr;
  InstantiateActiveObject();
  eng::Tween appear = activeObjectHandler ? activeObjectHandler->Appear(kSwapSeconds) : eng::Tween();
  // An instant upgrade still plays the tween; it just frees the slot without waiting for it.
  if (!isInstant) co_await CRWaitFor(appear);
  isInProgress = false;
}

bool UpgradeableObjectController::CanAcceptPurchase(const std::string& objectID) const {
  const auto* data = upgradeableObjectData.get();
  const UpgradeableObject* record = data ? data->GetObjectByID(objectID) : nullptr;
  // The purchase plays as a routine on this component, so a slot that is inactive in the scene
  // refuses it.
  return !isInProgress && record && !record->IsUnlocked() && object().activeInHierarchy();
}

bool UpgradeableObjectController::PurchaseObjectById(const std::string& objectID) {
  if (!CanAcceptPurchase(objectID)) return false;
  const UpgradeableObject* record = upgradeableObjectData->GetObjectByID(objectID);
  auto* currencies = Pelno::GetService<CurrencyService>();
  PelnoCurrency* currency = currencies ? currencies->GetCurrency(0) : nullptr;
  // CanAfford checks the same currency 0 that is charged below: with a price of 100, a balance of
  // 120 drops to 20, while 99 returns false with nothing spent.
  if (!currency || !record->CanAfford()) return false;
  currency->AddCurrency(-record->price, false);
  UpgradeObjectById(objectID, false); // taken: the slot was idle, so the routine runs now
  return true;
}

bool UpgradeableObjectController::GrantObjectById(const std::string& objectID) {
  const auto* data = upgradeableObjectData.get();
  // Unlike a purchase, a grant is accepted while the slot is busy, and also for an object already
  // owned, which then simply becomes the active one.
  if (!data || !data->GetObjectByID(objectID) || !object().activeInHierarchy()) return false;
  StartRoutine(CRGrantWhenIdle(objectID));
  return true;
}

eng::Routine UpgradeableObjectController::CRGrantWhenIdle(std::string objectID) {
  // CRUpgradeObjectById drops its request when the slot is busy, so the grant waits here first.
  co_await eng::WaitWhile([this] { return isInProgress; });
  co_await CRUpgradeObjectById(std::move(objectID), false);
}

} // namespace game
