/*
 * Connects the slot buttons to the upgrade controller's moves. Init collects the slot canvases,
 * and ListenToMoves turns the controller's events into Appear and Disappear. Once the panel is up,
 * it ranks the slots by price, shows the cheapest and starts the punching routine, which stops
 * when the panel starts to leave. A tap goes the other way: the button hands its slot to the
 * object menu, changes the game state and asks the controller for the close-up.
 */
#include "game/economy/WorldUpgradePanel.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/economy/ObjectUpgradeMenu.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/economy/UpgradeableObjectWorldButtonHandler.h"
#include "game/economy/UpgradeableObjectWorldUIHandler.h"
#include "game/publisher/PelnoFramework.h"
#include "game/ui/MenuService.h"

namespace game {

ENG_REFLECT(WorldUpgradePanel, BasePanel) {}
ENG_REFLECT(UpgradeableObjectWorldUIHandler, BasePanel) {
  f("lookAtCamera", &UpgradeableObjectWorldUIHandler::lookAtCamera);
}
ENG_REFLECT(UpgradeableObjectWorldButtonHandler, eng::Component) {
  f("upgradeButton", &UpgradeableObjectWorldButtonHandler::upgradeButton);
}

// ---- the panel -------------------------------------------------------------------

void WorldUpgradePanel::Init() {
  worldUIHandlers.clear();
  for (auto* handler : object().GetComponentsInChildren<UpgradeableObjectWorldUIHandler>(true))
    worldUIHandlers.emplace_back(handler);
  if (isActiveAndEnabled()) ListenToMoves(); // the controller may have come after the panel woke
}

void WorldUpgradePanel::OnEnable() { ListenToMoves(); }

void WorldUpgradePanel::ListenToMoves() {
  // Both Init and OnEnable come here, so earlier subscriptions are dropped first; otherwise one
  // event would call Appear twice. Without a controller the panel stays unsubscribed until the
  // next of those calls.
  connections_.clear();
  auto* controller = Pelno::FindService<UpgradeController>();
  if (!controller) return;
  connections_.emplace_back(controller->OnEnterRoomUpgradeEnded.Subscribe([this] { Appear(); }));
  connections_.emplace_back(controller->OnExitRoomUpgradeStarted.Subscribe([this] { Disappear(); }));
  connections_.emplace_back(controller->OnEnterObjectUpgradeStarted.Subscribe([this](auto*) { Disappear(); }));
  connections_.emplace_back(controller->OnExitObjectUpgradeEnded.Subscribe([this](auto*) { Appear(); }));
}

void WorldUpgradePanel::OnDisable() {
  BasePanel::OnDisable();
  connections_.clear();
  // OnLateUpdate supplies this matrix only while the panel is enabled, so it is withdrawn here
  // rather than left at its last value.
  if (auto* events = eng::EventSystem::Find()) events->ClearWorldCamera();
}

// The slot buttons take taps where the main camera shows them.
void WorldUpgradePanel::OnLateUpdate() {
  eng::Camera* camera = eng::Camera::main();
  auto* events = eng::EventSystem::Find();
  // Projection times view takes a world point to clip space, view first. It is sent again after
  // every frame because the camera moves.
  if (camera && events) events->SetWorldCamera(camera->ProjectionMatrix() * camera->ViewMatrix());
}

void WorldUpgradePanel::AppearStarted() {
  BasePanel::AppearStarted();
  // Every canvas starts switched off, and ShowUpgradeableUIHandlers later brings up the chosen
  // ones. That method skips maxed-out slots entirely, so this step is what keeps their buttons
  // off.
  for (const auto& handler : worldUIHandlers)
    if (handler) handler->SetCanvasState(false);
}

void WorldUpgradePanel::PreAppear() {
  BasePanel::PreAppear();
  shown_ = true;
}

void WorldUpgradePanel::PreDisappear() {
  BasePanel::PreDisappear();
  shown_ = false;
}

void WorldUpgradePanel::AppearCompleted() {
  BasePanel::AppearCompleted();
  if (!shown_) { // a move away began while it came up: it goes again, its buttons stay off
    Disappear();
    return;
  }
  ShowUpgradeableUIHandlers(PelnoFramework::Settings().visibleUpgradeCount);
  // A routine left from an earlier appearance would punch the same buttons alongside the new one.
  animationRoutine.Stop();
  animationRoutine = StartRoutine(CRAnimateHandlers());
}

void WorldUpgradePanel::DisappearStarted() {
  BasePanel::DisappearStarted();
  animationRoutine.Stop();
}

// Gathers the slots that can be upgraded, sorts them by price and shows the first count of them.
// With prices 300, 100, 100, 50 and a count of 2, the 50 and the first 100 appear, and the other
// two disappear. A count of zero or less hides all candidates.
void WorldUpgradePanel::ShowUpgradeableUIHandlers(int count) {
  struct Candidate {
    UpgradeableObjectWorldUIHandler* handler;
    float price;
  };
  std::vector<Candidate> candidates;
  for (const auto& ref : worldUIHandlers) {
    UpgradeableObjectWorldUIHandler* handler = ref.Get();
    UpgradeableObjectController* slot = handler ? handler->GetUpgradeableObjectController() : nullptr;
    const UpgradeableObjectData* data = slot ? slot->GetUpgradeableObjectData() : nullptr;
    // This test has to come before the price is read, since the object returned for a currency
    // upgrade is dereferenced directly.
    if (!data || !data->CanUpgrade()) continue;
    candidates.push_back({handler, data->GetObjectForCurrencyUpgrade()->price});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.price < b.price; });
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // The cast keeps the comparison signed: a count of -1 would otherwise become a huge unsigned
    // number and show every candidate.
    if (static_cast<int>(i) < count) candidates[i].handler->Appear();
    else candidates[i].handler->Disappear();
  }
}

// Every second, once the buttons have come up, each visible one punches in turn.
eng::Routine WorldUpgradePanel::CRAnimateHandlers() {
  co_await eng::EndOfFrame();
  for (;;) {
    // Each round waits until no button is still coming up, because the punch is sized from the
    // scale at that moment.
    co_await eng::WaitWhile(
        [this] { return std::ranges::any_of(worldUIHandlers, [](const auto& h) { return h && h->IsAppearing(); }); });
    for (const auto& handler : worldUIHandlers) {
      if (!handler || !handler->IsVisible()) continue;
      eng::Transform& t = handler->transform();
      // The punch is a tenth of the button's own scale, so 0.01 is nudged by 0.001. It lasts 0.2 s
      // while the next button starts after 0.05 s, so neighbours overlap in a wave. With three
      // visible buttons a round takes 3 * 0.05 + 1 = 1.15 s.
      eng::Tweens::PunchScale(t, t.localScale * 0.1f, 0.2f, 10, 1);
      co_await eng::WaitSeconds(0.05);
    }
    co_await eng::WaitSeconds(1);
  }
}

// ---- a slot's button ---------------------------------------------------------------

UpgradeableObjectController* UpgradeableObjectWorldUIHandler::GetUpgradeableObjectController() const {
  // The reference is kept as a plain component; the cast holds because Init stores nothing but an
  // UpgradeableObjectController in it.
  return static_cast<UpgradeableObjectController*>(upgradeableObjectController.Get());
}

void UpgradeableObjectWorldUIHandler::Init(UpgradeableObjectController* controller) {
  upgradeableObjectController = controller;
  upgradeButtonHandler = GetComponentInChildren<UpgradeableObjectWorldButtonHandler>(true);
  if (upgradeButtonHandler) upgradeButtonHandler->Init(controller);
}

void UpgradeableObjectWorldUIHandler::OnLateUpdate() {
  if (!lookAtCamera || !(IsVisible() || IsAppearing() || IsDisappearing())) return; // hidden: nobody sees it turn
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return;
  const glm::vec3 own = transform().position();
  // The target is the camera mirrored through the canvas, so the canvas faces directly away from
  // the camera and its text is not reversed. With the canvas at x = 1 and the camera at x = 4, it
  // looks at x = -2.
  transform().LookAt(2.0f * own - camera->transform().position());
}

UpgradeableObjectController* UpgradeableObjectWorldButtonHandler::Controller() const {
  return static_cast<UpgradeableObjectController*>(controller.Get());
}

void UpgradeableObjectWorldButtonHandler::Init(UpgradeableObjectController* slot) {
  controller = slot;
  // Assigning the connection replaces the one from an earlier Init, so a tap is handled once.
  if (upgradeButton) clickConnection_ = upgradeButton->OnClick.Subscribe([this] { OnUpgradeButtonPressed(); });
  UpdateUI();
}

void UpgradeableObjectWorldButtonHandler::UpdateUI() {
  if (!controller) eng::Log::Warning("Controller cannot be null!");
}

void UpgradeableObjectWorldButtonHandler::OnUpgradeButtonPressed() {
  UpgradeableObjectController* slot = Controller();
  if (!slot) return;
  // The menu receives its slot before the state changes and the close-up starts, so whatever those
  // set off finds it prepared. Each service is optional and skipped when absent.
  if (auto* menu = MenuService::Get<ObjectUpgradeMenu>()) menu->Init(slot);
  if (auto* game = Pelno::FindService<GameService>()) game->SetCurrentGameState(GameState::ObjectUpgrade);
  if (auto* upgrades = Pelno::FindService<UpgradeController>()) upgrades->StartObjectUpgrade(slot);
}

eng::RoutineHandle UpgradeableObjectWorldButtonHandler::ScaleOut() { return StartRoutine(CRScaleOut()); }

// Brings the scale to 1 from whatever it is, starting after the end of the current frame.
eng::Routine UpgradeableObjectWorldButtonHandler::CRScaleOut() {
  co_await eng::EndOfFrame();
  co_await eng::Tweens::Scale(transform(), 1, 0.2f);
}

} // namespace game
