#pragma once
// A toggle showing the player data's haptics switch (saved by that service). A tap first flips the
// setting, then runs the toggle's click, so the sound, the raised event and
// the look all tell the new setting.
#include "game/ui/BaseToggleButton.h"

namespace game {

class ToggleHapticButton : public BaseToggleButton {
public:
  ENG_TYPE(ToggleHapticButton)

  bool ToggleState() const override;
  void OnPointerClick(const eng::PointerEvent& e) override;

protected:
  void OnStart() override { Initialize(ToggleState()); }
};

} // namespace game
