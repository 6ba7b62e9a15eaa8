#pragma once
// The base of every tappable control: it sits beside a platform button and
// adds a tap sound, a haptic tick, a log line and three events.
//
// - Click: the tap sound ("ButtonTap", or "ButtonInactive" when the button
//   is not interactable) and the haptic (selection, or warning), then, only
//   when interactable, the log line "Button " + Description and the click
//   event.
// - Press and release: "ButtonDown" / "ButtonUp" and their events, raised
//   also when not interactable.
// A missing sound is reported by the sound service and skipped.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Button;
}

namespace game {

class BaseButton : public eng::Component, public eng::PointerHandler {
public:
  ENG_TYPE(BaseButton)

  std::string description; ///< Name in the log line; the class name when empty.
  bool playClickSound = true;
  bool playDownSound = true;
  bool playUpSound = true;
  bool triggerHaptic = true;
  bool logEvent = true;
  eng::Event<> onPointerClickEvent;
  eng::Event<> onPointerDownEvent;
  eng::Event<> onPointerUpEvent;

  std::string Description() const { return description.empty() ? std::string(TypeName()) : description; }
  bool IsInteractable() const;
  eng::Event<>& OnPointerClickEvent() { return onPointerClickEvent; }
  eng::Event<>& OnPointerDownEvent() { return onPointerDownEvent; }
  eng::Event<>& OnPointerUpEvent() { return onPointerUpEvent; }
  eng::Button* PlatformButton() const { return button.Get(); }

  std::uint32_t pointerEvents() const override { return kDown | kUp | kClick; }
  void OnPointerClick(const eng::PointerEvent& e) override;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
  // A tap as the finger would give it (the autoplay bot and tests).
  void Tap();

  virtual void SetActive(bool isActive = true);
  virtual void SetInteractable(bool isInteractable = true);
  virtual void PlaySound();
  virtual void TriggerHaptic();
  virtual void LogEvent();

protected:
  void OnCreate() override;
  static void PlayNamed(const char* soundName);

  eng::Ref<eng::Button> button;
};

} // namespace game
