#pragma once
// A toggle showing the music switch of the music service. A tap first flips the
// setting, then runs the toggle's click, so the sound, the raised event and
// the look all tell the new setting.
#include "game/ui/BaseToggleButton.h"

namespace game {

class ToggleMusicButton : public BaseToggleButton {
public:
  ENG_TYPE(ToggleMusicButton)

  bool ToggleState() const override;
  void OnPointerClick(const eng::PointerEvent& e) override;

protected:
  void OnStart() override { Initialize(ToggleState()); }
};

} // namespace game
