/*
 * Plays the steps below this object as a chain: StartNextStep activates one and hooks its end,
 * HandleStepComplete reports the result and, on success, moves on until the index passes the last
 * step. Init must run before Activate, because it fills the step list and the count; with a count
 * of 0 the mini-game completes at once.
 */
#include "game/minigames/BaseMiniGameHandler.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/BaseStepHandler.h"
#include "game/minigames/MiniGameAds.h"

namespace game {

ENG_REFLECT(BaseMiniGameHandler, eng::Component) {
  f("miniGameId", &BaseMiniGameHandler::miniGameId)("virtualCamera", &BaseMiniGameHandler::virtualCamera)(
      "headerText", &BaseMiniGameHandler::headerText)("headerTextPosition", &BaseMiniGameHandler::headerTextPosition);
}

void BaseMiniGameHandler::Init(eng::Component& owner) {
  levelHandler = eng::Ref<eng::Component>(&owner);
  if (auto* camera = virtualCamera.Get()) camera->SetEnabled(false);
  steps.clear();
  for (BaseStepHandler* step : object().GetComponentsInChildren<BaseStepHandler>()) steps.emplace_back(step);
  stepCountInMiniGame = static_cast<int>(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i]->Initialize(*this);
    if (i > 0) steps[i]->SetEnabled(false);
  }
}

eng::VirtualCamera* BaseMiniGameHandler::GetVirtualCamera() const {
  if (BaseStepHandler* step = currentStep.Get(); step && step->VirtualCamera()) return step->VirtualCamera();
  return virtualCamera.Get();
}

void BaseMiniGameHandler::StopSteps() {
  // Every step is stopped, not just the current one, and references that no longer hold a step are
  // skipped.
  for (auto& step : steps)
    if (step) step->Stop();
  currentStep.Reset();
}

void BaseMiniGameHandler::MiniGameStarted() {
  StopSteps(); // a mini-game played again starts clean
  stepIndex = 0;
  StartNextStep();
}

void BaseMiniGameHandler::MiniGameCompleted(bool isFail) { OnMiniGameComplete.Raise(miniGameId, isFail); }

void BaseMiniGameHandler::StartNextStep() {
  // With 3 steps, indexes 0 to 2 play and index 3 completes the mini-game.
  if (stepIndex >= stepCountInMiniGame) return MiniGameCompleted(false);
  BaseStepHandler* step = steps[static_cast<std::size_t>(stepIndex)].Get();
  if (!step) return MiniGameCompleted(false);
  currentStep = eng::Ref<BaseStepHandler>(step);
  step->Activate();
  eng::Ref<BaseMiniGameHandler> self(this);
  step->OnStepComplete = [self](bool isFail) {
    if (self) self->HandleStepComplete(isFail);
  };
  OnStepStart.Raise(stepIndex);
}

void BaseMiniGameHandler::HandleStepComplete(bool isFail) {
  // Decided before the event is raised, so nothing its listeners or the next step change can alter
  // the answer for this step.
  const bool ad = MiniGameAds::Allowed(&PelnoFrameworkSettings::hasAdOnStepComplete);
  OnStepComplete.Raise(stepIndex, isFail);
  currentStep.Reset();
  if (!isFail) {
    ++stepIndex;
    StartNextStep();
  }
  // By now the next step has been started or the mini-game completed. A failed step gets here too.
  if (ad) MiniGameAds::Show("stepcompleted_interstitial");
}

} // namespace game
