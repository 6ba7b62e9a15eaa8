#pragma once
// One mini-game of a level: a child of the level handler that plays its
// steps (the BaseStepHandlers below it, in hierarchy order) one after the
// other. Init takes the steps, initialises each and disables all but the
// first. Activate plays them from the first; a failed step stops the
// mini-game there (no further step, no completion: the level fails), the
// last step done completes it. At the end of each step a full-screen ad is
// offered when hasAdOnStepComplete is on and the story is not the first
// (or hasAdInFirstLevel is on); the flow never waits for it.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace game {

class BaseStepHandler;

class BaseMiniGameHandler : public eng::Component {
public:
  ENG_TYPE(BaseMiniGameHandler)

  int miniGameId = 0;                         ///< matched against the level's miniGameOrder
  eng::Ref<eng::VirtualCamera> virtualCamera; ///< optional
  std::string headerText;
  glm::vec2 headerTextPosition{0, 500}; ///< from the screen's centre, reference pixels

  eng::Event<int> OnStepStart;              ///< (stepIndex)
  eng::Event<int, bool> OnStepComplete;     ///< (stepIndex, isFail)
  eng::Event<int, bool> OnMiniGameComplete; ///< (miniGameId, isFail)

  std::vector<eng::Ref<BaseStepHandler>> steps;
  eng::Ref<BaseStepHandler> currentStep;
  int stepIndex = 0;
  int stepCountInMiniGame = 0;
  eng::Ref<eng::Component> levelHandler;

  int MiniGameId() const { return miniGameId; }
  const std::string& HeaderText() const { return headerText; }
  void SetHeaderText(std::string text) { headerText = std::move(text); }
  glm::vec2 HeaderTextPosition() const { return headerTextPosition; }

  virtual void Init(eng::Component& owner);
  void Activate() { MiniGameStarted(); }
  template <class T> T* GetLevelHandler() const { return dynamic_cast<T*>(levelHandler.Get()); }
  // The current step's camera when it has one, else the mini-game's own.
  eng::VirtualCamera* GetVirtualCamera() const;
  void SetVirtualCamera(eng::VirtualCamera* camera) { virtualCamera = eng::Ref<eng::VirtualCamera>(camera); }
  // Ends whatever step plays, without a result (the level restarts).
  void StopSteps();

protected:
  virtual void MiniGameStarted();
  virtual void MiniGameCompleted(bool isFail);

private:
  void StartNextStep();
  void HandleStepComplete(bool isFail);
};

} // namespace game
