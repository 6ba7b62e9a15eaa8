#pragma once
// A button that fades in (interactable) and out (not) in 0.25 s; each call
// replaces a fade still running.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class FadeButtonHandler : public eng::Component {
public:
  ENG_TYPE(FadeButtonHandler)
  static constexpr float kFadeDuration = 0.25f; ///< seconds

  void Show() { Fade(true); }
  void Hide() { Fade(false); }

private:
  void Fade(bool visible);
  eng::Ref<eng::CanvasGroup> _canvasGroup;
  eng::Ref<eng::Button> _button;
};

} // namespace game
