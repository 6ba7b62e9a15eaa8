#pragma once
// A pop-up: a panel made from a template on the pop-up canvas. A tap on its
// background closes it once it is visible (a pop-up still appearing ignores
// the tap); it stops any continuous haptic effect when it opens; and it
// destroys itself 0.1 s (real time) after it has disappeared.
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/ui/BasePanel.h"
#include "game/ui/IPopup.h"

namespace eng {
class Button;
class Image;
} // namespace eng

namespace game {

class BasePopup : public BasePanel, public IPopup {
public:
  ENG_TYPE(BasePopup)

  eng::Ref<eng::Image> background;
  eng::Ref<eng::Button> backgroundButton; ///< Optional: taps on it reach OnBackgroundTap.

  static constexpr float kDestroyDelay = 0.1f; ///< Real seconds between hidden and destroyed.

  virtual void OnBackgroundTap();

protected:
  void Initialize() override;
  void AppearStarted() override;
  void PostDisappear() override;

private:
  eng::Routine CRDestroyLater();
};

} // namespace game
