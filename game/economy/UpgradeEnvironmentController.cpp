/*
 * Switches the room's fog, sky and registered surroundings in step with the upgrade controller's
 * events. Handlers add themselves to the environment controller's list when created, and the
 * controller turns their objects off and on as a group. OnEnable ties two events to hiding and two
 * to showing. The sky needs memory, so swapped_ and previousSkyboxMaterial carry the room's own
 * sky from a hide to the next show.
 */
#include "game/economy/UpgradeEnvironmentController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/StdCompat.h"
#include "engine/render/model/RenderSettings.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeEnvironmentHandler.h"

namespace game {

ENG_REFLECT(UpgradeEnvironmentController, eng::Component) {
  f("upgradeSkyboxMaterial", &UpgradeEnvironmentController::upgradeSkyboxMaterial);
}
ENG_REFLECT(UpgradeEnvironmentHandler, eng::Component) {}

namespace {
eng::RenderSettings* RoomSettings() { return eng::FindObjectOfType<eng::RenderSettings>(); }
} // namespace

void UpgradeEnvironmentHandler::OnCreate() {
  // Joining is tied to creation, not to enabling: hiding deactivates this very object, and it must
  // stay listed to be shown again.
  if (auto* controller = Pelno::FindService<UpgradeEnvironmentController>()) controller->Add(this);
}

void UpgradeEnvironmentHandler::OnDestroy() {
  // At shutdown Pelno may already be gone, and then there is no list to leave.
  if (!SingletonComponent<Pelno>::HasInstance()) return;
  if (auto* controller = Pelno::TryGetService<UpgradeEnvironmentController>()) controller->Remove(this);
}

void UpgradeEnvironmentController::Add(UpgradeEnvironmentHandler* handler) {
  if (!handler || std::ranges::any_of(objectsToControl, [&](const auto& h) { return h.Get() == handler; })) return;
  objectsToControl.emplace_back(handler);
}

void UpgradeEnvironmentController::Remove(UpgradeEnvironmentHandler* handler) {
  // Entries whose handler has died are swept out in the same pass.
  std::erase_if(objectsToControl, [&](const auto& h) { return !h || h.Get() == handler; });
}

void UpgradeEnvironmentController::OnEnable() {
  upgradeController = Pelno::FindService<UpgradeController>();
  if (!upgradeController) return;
  UpgradeController& c = *upgradeController;
  connections_.emplace_back(c.OnEnterRoomUpgradeStarted.Subscribe([this] { HideSurroundings(); }));
  connections_.emplace_back(c.OnExitObjectUpgradeStarted.Subscribe([this](auto*) { HideSurroundings(); }));
  connections_.emplace_back(c.OnEnterObjectUpgradeEnded.Subscribe([this](auto*) { ShowSurroundings(); }));
  connections_.emplace_back(c.OnExitRoomUpgradeEnded.Subscribe([this] { ShowSurroundings(); }));
}

// The lambdas capture this, so they must not outlive the enabled state; OnEnable subscribes
// afresh.
void UpgradeEnvironmentController::OnDisable() { connections_.clear(); }

void UpgradeEnvironmentController::HideSurroundings() {
  SetHandlersActive(false);
  SetFogState(false);
  SetUpgradeSkybox();
}

void UpgradeEnvironmentController::ShowSurroundings() {
  SetHandlersActive(true);
  SetFogState(true);
  ResetSkybox();
}

void UpgradeEnvironmentController::SetHandlersActive(bool active) {
  for (const auto& handler : objectsToControl)
    if (handler) handler->object().SetActive(active);
}

void UpgradeEnvironmentController::SetFogState(bool on) {
  if (auto* settings = RoomSettings()) settings->fog = on;
}

void UpgradeEnvironmentController::SetUpgradeSkybox() {
  auto* settings = RoomSettings();
  if (!settings || !upgradeSkyboxMaterial) return;
  // Only the first of several hides in a row saves the sky. A second save would store the
  // overview's sky as the room's, and ResetSkybox could not bring the real one back.
  if (!swapped_) previousSkyboxMaterial = settings->skybox;
  swapped_ = true;
  settings->skybox = upgradeSkyboxMaterial;
}

void UpgradeEnvironmentController::ResetSkybox() {
  auto* settings = RoomSettings();
  // Without an earlier swap nothing was saved, so the current sky is left alone.
  if (!settings || !swapped_) return;
  settings->skybox = previousSkyboxMaterial;
  swapped_ = false;
}

} // namespace game
