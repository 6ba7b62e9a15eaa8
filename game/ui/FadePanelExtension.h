#pragma once
// Fades the canvas group on the extension's object between two opacities.
// Without a canvas group the timing still runs, so the panel waits the same.
#include "game/ui/BasePanelExtension.h"

namespace game {

class FadePanelExtension : public BasePanelExtension {
public:
  ENG_TYPE(FadePanelExtension)

  float appearFade = 1;    ///< Opacity when shown. [0..1]
  float disappearFade = 0; ///< Opacity when hidden. [0..1]

  void Appear(Seconds delay, Seconds duration) override { FadeTo(true, delay, duration); }
  void Disappear(Seconds delay, Seconds duration) override { FadeTo(false, delay, duration); }

protected:
  void OnInitialize() override;

private:
  void FadeTo(bool appearing, Seconds delay, Seconds duration);
};

} // namespace game
