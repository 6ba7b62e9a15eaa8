/*
 * Runs the four camera moves of upgrade mode as routines and looks up the slots below this object.
 * The moves share one pattern: switch a camera, let a frame pass, read the blend time, pan or zoom
 * the overview for that long, then wait for the brain. BeginMove and EndMove bracket each routine
 * and keep moves_, which IsMoving reports to the menus. Initialize has to come first, as it
 * collects the slots and hands each one this controller.
 */
#include "game/economy/UpgradeController.h"

#include "game/core/Pelno.h"
#include "game/economy/UpgradeCameras.h"
#include "game/economy/UpgradeService.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/economy/UpgradeableObjectHandler.h"
#include "game/economy/WorldUpgradePanel.h"
#include "game/ui/PopupService.h"
#include "game/ui/TransitionPopup.h"

namespace game {

ENG_REFLECT(UpgradeController, eng::Component) {
  f("worldUpgradePanel", &UpgradeController::worldUpgradePanel)("batchRoot", &UpgradeController::batchRoot);
}

namespace {
constexpr float kOverviewZoom = 3; // asked for; the overview's limits keep it in range
constexpr float kNormalZoom = 0.5f;
} // namespace

void UpgradeController::Initialize() {
  BaseService::Initialize();
  upgradeService = Pelno::FindService<UpgradeService>();
  controllers_.clear();
  for (auto* controller : object().GetComponentsInChildren<UpgradeableObjectController>()) {
    controllers_.push_back(controller);
    controller->Init(this);
  }
  if (worldUpgradePanel) worldUpgradePanel->Init();
}

UpgradeableObjectController* UpgradeController::ActiveUpgradeableObjectController() const {
  // The cast holds because active_ is only ever given an UpgradeableObjectController or null, both
  // in the object moves below.
  return static_cast<UpgradeableObjectController*>(active_.Get());
}

UpgradeableObjectController* UpgradeController::GetController(const std::string& id) const {
  for (auto* controller : object().GetComponentsInChildren<UpgradeableObjectController>(true))
    if (const auto* data = controller->GetUpgradeableObjectData(); data && data->dataId == id) return controller;
  return nullptr;
}

UpgradeableObjectHandler* UpgradeController::GetUpgradeableObjectControllersByID(const std::string& id) const {
  UpgradeableObjectController* controller = GetController(id);
  // Null can mean two things here: no slot has this id, or the slot has no active object.
  return controller ? controller->ActiveObjectHandler() : nullptr;
}

eng::RoutineHandle UpgradeController::EnterRoomUpgrade() { return StartRoutine(CREnterRoomUpgrade()); }
eng::RoutineHandle UpgradeController::ExitRoomUpgrade() { return StartRoutine(CRExitRoomUpgrade()); }
eng::RoutineHandle UpgradeController::StartObjectUpgrade(UpgradeableObjectController* controller) {
  return StartRoutine(CRStartObjectUpgrade(controller));
}
eng::RoutineHandle UpgradeController::FinishObjectUpgrade(UpgradeableObjectController* controller) {
  return StartRoutine(CRFinishObjectUpgrade(controller));
}

void UpgradeController::BeginMove() {
  // A count instead of a flag: if a second move starts before the first ends it goes 1, 2, 1, 0,
  // and IsMoving stays true until the last one finishes.
  ++moves_;
  ShowTransition();
}

void UpgradeController::EndMove() {
  --moves_;
  HideTransition();
}

void UpgradeController::ShowTransition() {
  if (auto* popups = Pelno::FindService<PopupService>()) popups->Show<TransitionPopup>();
}

void UpgradeController::HideTransition() {
  if (auto* popups = Pelno::FindService<PopupService>()) popups->Hide<TransitionPopup>();
}

eng::Routine UpgradeController::CRWaitForCameras() {
  // A camera switched in this frame has to reach the brain first; polled at once, IsBlending could
  // still be false and the wait would end before the blend began.
  co_await eng::EndOfFrame();
  co_await eng::WaitWhile([] { return UpgradeCameras::IsBlending(); });
}

eng::Routine UpgradeController::CREnterRoomUpgrade() {
  BeginMove();
  OnEnterRoomUpgradeStarted.Raise();
  UpgradeCameras::SetStandardCameraEnabled(true);
  co_await eng::EndOfFrame();
  // Read after the frame's wait, so that it is the length of the blend just set off and not the
  // 2.5 second default. Pan, zoom and blend then finish together.
  const float blend = UpgradeCameras::BlendTime();
  UpgradeCameras::MoveToCenterPoint(blend);
  UpgradeCameras::ZoomWithEase(kOverviewZoom, blend);
  co_await CRWaitForCameras();
  OnEnterRoomUpgradeEnded.Raise();
  // Comes after the Ended event, so IsMoving is still true while that event's listeners run.
  EndMove();
}

eng::Routine UpgradeController::CRExitRoomUpgrade() {
  BeginMove();
  OnExitRoomUpgradeStarted.Raise();
  UpgradeCameras::SetStandardCameraEnabled(false);
  co_await eng::EndOfFrame();
  const float blend = UpgradeCameras::BlendTime();
  UpgradeCameras::MoveToMainCharacter(blend);
  UpgradeCameras::ZoomWithEase(kNormalZoom, blend);
  co_await CRWaitForCameras();
  OnExitRoomUpgradeEnded.Raise();
  EndMove();
}

eng::Routine UpgradeController::CRStartObjectUpgrade(UpgradeableObjectController* controller) {
  // The slot may be destroyed while the routine is suspended. After the first wait only this
  // reference is used, and the Ended event then passes null.
  eng::Ref<UpgradeableObjectController> slot(controller);
  BeginMove();
  OnEnterObjectUpgradeStarted.Raise(controller);
  active_ = controller;
  if (controller) UpgradeCameras::SetCameraEnabled(controller->GetUpgradeableObjectCamera(), true);
  co_await eng::EndOfFrame();
  if (slot && slot->GetLookAtTarget())
    UpgradeCameras::MoveWithEase(slot->GetLookAtTarget()->transform().position(), UpgradeCameras::BlendTime());
  co_await CRWaitForCameras();
  OnEnterObjectUpgradeEnded.Raise(slot.Get());
  EndMove();
}

eng::Routine UpgradeController::CRFinishObjectUpgrade(UpgradeableObjectController* controller) {
  eng::Ref<UpgradeableObjectController> slot(controller);
  BeginMove();
  OnExitObjectUpgradeStarted.Raise(controller);
  if (controller) UpgradeCameras::SetCameraEnabled(controller->GetUpgradeableObjectCamera(), false);
  co_await eng::EndOfFrame();
  const float blend = UpgradeCameras::BlendTime();
  UpgradeCameras::MoveToCenterPoint(blend);
  UpgradeCameras::ZoomWithEase(kOverviewZoom, blend);
  co_await CRWaitForCameras();
  // Cleared before the Ended event, so its listeners already find no slot in close-up.
  active_ = nullptr;
  OnExitObjectUpgradeEnded.Raise(slot.Get());
  EndMove();
}

} // namespace game
