#pragma once
// A toggle showing the sound switch of the sound service. A tap first flips the
// setting, then runs the toggle's click, so the sound, the raised event and
// the look all tell the new setting.
#include "game/ui/BaseToggleButton.h"

namespace game {

class ToggleSoundButton : public BaseToggleButton {
public:
  ENG_TYPE(ToggleSoundButton)

  bool ToggleState() const override;
  void OnPointerClick(const eng::PointerEvent& e) override;

protected:
  void OnStart() override { Initialize(ToggleState()); }
};

} // namespace game
