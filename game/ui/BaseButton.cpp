/*
 * Turns pointer input into sounds, haptics, a log line and events, each of the first three behind
 * its own flag. Sound and haptics depend on whether the button is interactable, and only the click
 * event is held back when it is not.
 */
#include "game/ui/BaseButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundService.h"
#include "game/audio/SoundType.h"

namespace game {

ENG_REFLECT(BaseButton, eng::Component) {
  f("description", &BaseButton::description)("playClickSound", &BaseButton::playClickSound)(
      "playDownSound", &BaseButton::playDownSound)("playUpSound", &BaseButton::playUpSound)(
      "triggerHaptic", &BaseButton::triggerHaptic)("logEvent", &BaseButton::logEvent);
}

void BaseButton::OnCreate() { button = GetComponent<eng::Button>(); }

// Without a button component the object counts as interactable, so clicks still go through.
bool BaseButton::IsInteractable() const { return !button || button->IsInteractable(); }

void BaseButton::SetInteractable(bool isInteractable) {
  if (button) button->SetInteractable(isInteractable);
}

void BaseButton::SetActive(bool isActive) { object().SetActive(isActive); }

void BaseButton::PlayNamed(const char* soundName) {
  if (auto* sounds = Pelno::FindService<SoundService>()) sounds->Play(soundName);
}

// Feedback comes before the check, so an inactive button still answers with its own sound and a
// warning haptic, but logs nothing and raises no click.
void BaseButton::OnPointerClick(const eng::PointerEvent&) {
  if (playClickSound) PlaySound();
  if (triggerHaptic) TriggerHaptic();
  if (!IsInteractable()) return;
  if (logEvent) LogEvent();
  onPointerClickEvent.Raise();
}

// Raised whether or not the button is interactable; a listener that cares must check for itself.
void BaseButton::OnPointerDown(const eng::PointerEvent&) {
  if (playDownSound) PlayNamed(SoundType::Common::ButtonDown);
  onPointerDownEvent.Raise();
}

void BaseButton::OnPointerUp(const eng::PointerEvent&) {
  if (playUpSound) PlayNamed(SoundType::Common::ButtonUp);
  onPointerUpEvent.Raise();
}

// Plays a whole press from code in the order down, up, click. On an inactive button the first two
// events are still raised and the click is not.
void BaseButton::Tap() {
  const eng::PointerEvent e;
  OnPointerDown(e);
  OnPointerUp(e);
  OnPointerClick(e);
}

void BaseButton::PlaySound() {
  PlayNamed(IsInteractable() ? SoundType::Common::ButtonTap : SoundType::Common::ButtonInactive);
}

void BaseButton::TriggerHaptic() {
  eng::Engine::Current().Module<eng::Haptics>().Play(IsInteractable() ? eng::HapticType::Selection
                                                                      : eng::HapticType::Warning);
}

void BaseButton::LogEvent() { eng::Log::Info("Button " + Description()); }

} // namespace game
