/*
 * Wraps the concrete step's hooks in a fixed life cycle: Initialize wires up the owner and camera,
 * Activate starts play, and StepComplete or Stop ends it. They share isActiveAndPlaying, which
 * decides whether an ending still counts.
 */
#include "game/minigames/BaseStepHandler.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/BaseMiniGameHandler.h"

namespace game {

ENG_REFLECT(BaseStepHandler, eng::Component) {
  f("virtualCamera", &BaseStepHandler::virtualCamera)("headerText", &BaseStepHandler::headerText)(
      "headerTextPosition", &BaseStepHandler::headerTextPosition);
}

void BaseStepHandler::Initialize(BaseMiniGameHandler& owner) {
  isActiveAndPlaying = false;
  miniGameHandler = eng::Ref<BaseMiniGameHandler>(&owner);
  if (!virtualCamera) virtualCamera = eng::Ref<eng::VirtualCamera>(GetComponentInChildren<eng::VirtualCamera>(true));
  if (auto* camera = virtualCamera.Get()) camera->SetEnabled(false);
  Init();
}

void BaseStepHandler::Activate() {
  SetEnabled(true);
  isActiveAndPlaying = true;
  StepStarted();
  // Resolved after StepStarted, so a header text the step sets there is used. Blanks alone count
  // as no text, and then text and position both come from the mini-game, not one of each.
  const BaseMiniGameHandler* owner = miniGameHandler.Get();
  const bool own = headerText.find_first_not_of(" \t\r\n") != std::string::npos;
  resolvedHeader_ = own || !owner ? headerText : owner->HeaderText();
  resolvedHeaderPosition_ = own || !owner ? headerTextPosition : owner->HeaderTextPosition();
}

void BaseStepHandler::StepComplete(bool isFail) {
  if (!isActiveAndPlaying) return; // a step ends once
  isActiveAndPlaying = false;
  StepCompleted(isFail);
  if (auto* camera = virtualCamera.Get()) camera->SetEnabled(false);
  // Taken out and cleared before the call, so a new OnStepComplete set inside the callback is
  // kept.
  auto callback = std::move(OnStepComplete);
  OnStepComplete = nullptr;
  if (callback) callback(isFail);
  SetEnabled(false);
}

void BaseStepHandler::Stop() {
  if (!isActiveAndPlaying && !enabled()) return;
  isActiveAndPlaying = false;
  OnStepComplete = nullptr;
  if (auto* camera = virtualCamera.Get()) camera->SetEnabled(false);
  SetEnabled(false);
}

} // namespace game
