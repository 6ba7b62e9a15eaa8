/*
 * Hooks the pop-up into the panel's steps: setup wires the background tap, the start of an appear
 * silences haptics, and the end of a disappear starts the routine that destroys the object.
 */
#include "game/ui/BasePopup.h"

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

ENG_REFLECT(BasePopup, BasePanel) {
  f("background", &BasePopup::background)("backgroundButton", &BasePopup::backgroundButton);
}

void BasePopup::Initialize() {
  if (backgroundButton) Listen(backgroundButton->OnClick, [this] { OnBackgroundTap(); });
}

void BasePopup::OnBackgroundTap() {
  if (IsVisible()) Disappear();
}

void BasePopup::AppearStarted() {
  // A continuous haptic effect started by the screen below ends with it.
  auto& haptics = eng::Engine::Current().Module<eng::Haptics>();
  if (haptics.isContinuousPlaying()) haptics.Stop();
}

void BasePopup::PostDisappear() { StartRoutine(CRDestroyLater()); }

eng::Routine BasePopup::CRDestroyLater() {
  // Real time, so a paused or slowed game clock does not hold back the destruction.
  co_await eng::WaitSecondsRealtime(kDestroyDelay);
  eng::Destroy(&object());
}

} // namespace game
