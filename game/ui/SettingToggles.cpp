// The three toggles that switch a saved setting held by a service.
#include "game/audio/MusicService.h"
#include "game/audio/SoundService.h"
#include "game/core/DataService.h"
#include "game/ui/DefaultButton.h"
#include "game/ui/DefaultToggleButton.h"
#include "game/ui/ToggleHapticButton.h"
#include "game/ui/ToggleMusicButton.h"
#include "game/ui/ToggleSoundButton.h"

namespace game {

ENG_REFLECT(DefaultButton, BaseButton) {}
ENG_REFLECT(DefaultToggleButton, BaseToggleButton) {}
ENG_REFLECT(ToggleHapticButton, BaseToggleButton) {}
ENG_REFLECT(ToggleMusicButton, BaseToggleButton) {}
ENG_REFLECT(ToggleSoundButton, BaseToggleButton) {}

// Asks the service on every call instead of keeping a copy, so the toggle cannot drift from the
// setting. Without the service it reads as off.
bool ToggleHapticButton::ToggleState() const {
  auto* data = Pelno::FindService<DataService>();
  return data && data->IsHapticEnabled();
}
void ToggleHapticButton::OnPointerClick(const eng::PointerEvent& e) {
  // Writes the opposite of the stored value, so a second tap restores the first. Without the
  // service nothing flips, but the base click still runs.
  if (auto* data = Pelno::GetService<DataService>()) data->SetIsHapticEnabled(!data->IsHapticEnabled());
  BaseToggleButton::OnPointerClick(e);
}

bool ToggleMusicButton::ToggleState() const {
  auto* music = Pelno::FindService<MusicService>();
  return music && music->IsMusicEnabled();
}
void ToggleMusicButton::OnPointerClick(const eng::PointerEvent& e) {
  if (auto* music = Pelno::GetService<MusicService>()) music->SetIsMusicEnabled(!music->IsMusicEnabled());
  // Has to stay after the flip: ToggleState reads the service, so a base click run earlier would
  // find the value from before the tap.
  BaseToggleButton::OnPointerClick(e);
}

bool ToggleSoundButton::ToggleState() const {
  auto* sounds = Pelno::FindService<SoundService>();
  return sounds && sounds->IsSoundEnabled();
}
// Follows the same order as the haptics and music toggles: flip in the service, then the base
// click.
void ToggleSoundButton::OnPointerClick(const eng::PointerEvent& e) {
  if (auto* sounds = Pelno::GetService<SoundService>()) sounds->SetIsSoundEnabled(!sounds->IsSoundEnabled());
  BaseToggleButton::OnPointerClick(e);
}

} // namespace game
