#pragma once
// Grows and shrinks the extension's rectangle as a square between two sizes
// (reference pixels).
#include "game/ui/BasePanelExtension.h"

namespace game {

class RectSizePanelExtension : public BasePanelExtension {
public:
  ENG_TYPE(RectSizePanelExtension)

  float appearSize = 512;  ///< Side when shown, reference pixels. [>= 0]
  float disappearSize = 0; ///< Side when hidden, reference pixels. [>= 0]

  void Appear(Seconds delay, Seconds duration) override { SizeTo(true, delay, duration); }
  void Disappear(Seconds delay, Seconds duration) override { SizeTo(false, delay, duration); }

protected:
  void OnInitialize() override;

private:
  void SizeTo(bool appearing, Seconds delay, Seconds duration);
};

} // namespace game
