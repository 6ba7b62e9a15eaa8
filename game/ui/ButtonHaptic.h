#pragma once
// Adds a haptic to any platform button: its pattern plays on press and on
// release of the object it sits on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/haptics/HapticType.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Button;
}

namespace game {

class ButtonHaptic : public eng::Component, public eng::PointerHandler {
public:
  ENG_TYPE(ButtonHaptic)

  eng::HapticType hapticType = eng::HapticType::SoftImpact;

  eng::Button* PlatformButton(); ///< beside it, found on first use

  std::uint32_t pointerEvents() const override { return kDown | kUp; }
  void OnPointerDown(const eng::PointerEvent&) override { Play(); }
  void OnPointerUp(const eng::PointerEvent&) override { Play(); }

private:
  void Play();
  eng::Ref<eng::Button> button;
};

} // namespace game
