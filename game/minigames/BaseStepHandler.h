#pragma once
// One step of a mini-game: a piece of play with a goal, ended by the
// concrete step with StepComplete(isFail).
//
// Its mini-game initialises it (Initialize: not playing, the first virtual
// camera below it taken when none is set and switched off, then Init), and
// activates it in turn (Activate: enabled, playing, StepStarted, header
// resolved). StepComplete runs StepCompleted, switches the camera off,
// hands the result to OnStepComplete once (the callback is cleared after
// it ran) and disables the step, so it takes no more input. Stop ends a
// step without a result (a level restarted under it).
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class ScriptedFingers;
}

namespace game {

class BaseMiniGameHandler;

class BaseStepHandler : public eng::Component {
public:
  ENG_TYPE(BaseStepHandler)

  eng::Ref<eng::VirtualCamera> virtualCamera; ///< filming while the step plays; optional
  std::string headerText;                     ///< shown while it plays; blank: the mini-game's
  glm::vec2 headerTextPosition{0, 500};       ///< from the screen's centre, reference pixels

  std::function<void(bool isFail)> OnStepComplete; ///< one-shot
  bool isActiveAndPlaying = false;
  eng::Ref<BaseMiniGameHandler> miniGameHandler;

  eng::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
  void SetVirtualCamera(eng::VirtualCamera* camera) { virtualCamera = eng::Ref<eng::VirtualCamera>(camera); }

  void Initialize(BaseMiniGameHandler& owner);
  void Activate();
  void StepComplete(bool isFail);
  void Stop();
  template <class T> T* GetMiniGameHandler() const { return dynamic_cast<T*>(miniGameHandler.Get()); }
  // The header text as resolved by the last Activate, and where it goes.
  const std::string& ResolvedHeaderText() const { return resolvedHeader_; }
  glm::vec2 ResolvedHeaderPosition() const { return resolvedHeaderPosition_; }

  // What a player who wants to win (or to lose) would touch next, queued
  // on `fingers`; called by the autoplay bot whenever its fingers are idle.
  virtual void Autoplay(eng::ScriptedFingers& fingers, bool win) {
    (void)fingers;
    (void)win;
  }

protected:
  virtual void Init() {}
  virtual void StepStarted() {}
  virtual void StepCompleted(bool isFail) { (void)isFail; }

private:
  std::string resolvedHeader_;
  glm::vec2 resolvedHeaderPosition_{0, 500};
};

} // namespace game
