#pragma once
// The loading iris: a picture with a hole (and a tinted copy) over a
// background. Appearing shrinks the pictures to scale 1 and fades the
// background in, covering the screen; disappearing grows them to scale 40
// and fades everything out, uncovering it. The timings are fixed: the
// delay and duration a panel passes are ignored.
#include "engine/core/Object.h"
#include "game/ui/BasePanelExtension.h"

namespace eng {
class Image;
}

namespace game {

class MaskFadePanelExtention : public BasePanelExtension {
public:
  ENG_TYPE(MaskFadePanelExtention)

  eng::Ref<eng::Image> loadingImage;        ///< The picture with the hole.
  eng::Ref<eng::Image> coloredLoadingImage; ///< Its tinted copy.
  eng::Ref<eng::Image> backgroundImage;     ///< Full-screen backing.

  static constexpr float kCoverScale = 1;    ///< Scale that covers the screen.
  static constexpr float kUncoverScale = 40; ///< Scale whose hole shows the whole screen.

  void Appear(Seconds delay, Seconds duration) override;
  void Disappear(Seconds delay, Seconds duration) override;

protected:
  void OnInitialize() override;

private:
  eng::Sequence Begin(bool appearing);
};

} // namespace game
