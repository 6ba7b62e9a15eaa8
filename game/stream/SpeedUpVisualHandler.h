#pragma once
// The full-screen overlay shown while the speed-up button is held: it fades
// in over 0.3 s, then three arrows blink in turn without end; closing stops
// the arrows at their starting alpha and fades the overlay out. All of it
// runs on unscaled time except the fades, which are tagged with the overlay.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

class SpeedUpVisualHandler : public eng::Component {
public:
  ENG_TYPE(SpeedUpVisualHandler)
  static constexpr float kFadeDuration = 0.3f; ///< seconds
  static constexpr float kArrowStep = 0.1f;    ///< seconds per arrow

  eng::Ref<eng::Image> speedUpArrow1, speedUpArrow2, speedUpArrow3;

  void OpenVisual();
  void CloseVisual();
  void PlaySpeedUpTween();
  bool IsArrowsRunning() const { return speedUpSeq.IsActive(); }

private:
  eng::CanvasGroup* Group();
  eng::Ref<eng::CanvasGroup> _canvasGroup;
  eng::Sequence speedUpSeq;
};

} // namespace game
