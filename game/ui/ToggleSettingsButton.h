#pragma once
// The arrow button that opens and closes the settings strip, and closes it
// again by itself `autoCloseWaitTime` real seconds after it opened.
//
// ToggleState reads on exactly while the strip is open: OpenSettings and
// CloseSettings are the only places that change it, and each raises the
// toggle event of the state it leaves (on when opened, off when closed,
// also by the automatic close). A tap plays the button's click (its sound
// tells the state before the tap, like every toggle) and then opens or
// closes; the base toggle's own flip is not run, since it would invert the
// state the strip just took.
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/ui/BaseToggleButton.h"

namespace eng {
class RectTransform;
}

namespace game {

class ToggleSettingsButton : public BaseToggleButton {
public:
  ENG_TYPE(ToggleSettingsButton)

  eng::Ref<eng::RectTransform> iconTransfrom;   ///< The arrow, turned half round each way.
  eng::Ref<eng::RectTransform> parentTransform; ///< The strip, resized between the two sizes.
  float animDuration = 0.3f;                    ///< Seconds of each turn and resize. [>= 0]
  float autoCloseWaitTime = 5;                  ///< Real seconds the strip stays open. [>= 0]
  glm::vec2 minSize{128, 128};                  ///< Closed strip, reference pixels.
  glm::vec2 maxSize{128, 256};                  ///< Open strip, reference pixels.

  void OpenSettings();
  void CloseSettings();
  eng::Routine CRAutoCloseSettings();

  void OnPointerClick(const eng::PointerEvent& e) override;

private:
  void Animate(float turnDegrees, glm::vec2 size);

  eng::RoutineHandle autoClose_;
};

} // namespace game
