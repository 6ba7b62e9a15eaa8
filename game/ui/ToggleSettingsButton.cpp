/*
 * Opens and closes the settings strip by tap or by timer. OpenSettings and CloseSettings mirror
 * each other: each returns at once if the strip is already in the wanted state, otherwise sets the
 * state, animates, updates the look and raises the event. Opening also starts the routine that
 * later calls CloseSettings, and closing stops it.
 */
#include "game/ui/ToggleSettingsButton.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(ToggleSettingsButton, BaseToggleButton) {
  f("iconTransfrom", &ToggleSettingsButton::iconTransfrom)("parentTransform", &ToggleSettingsButton::parentTransform)(
      "animDuration", &ToggleSettingsButton::animDuration)(
      "autoCloseWaitTime", &ToggleSettingsButton::autoCloseWaitTime)("minSize", &ToggleSettingsButton::minSize)(
      "maxSize", &ToggleSettingsButton::maxSize);
}

void ToggleSettingsButton::OnPointerClick(const eng::PointerEvent& e) {
  // Calls BaseButton and not the direct base, so the toggle's own flip is left out.
  BaseButton::OnPointerClick(e);
  if (ToggleState()) CloseSettings();
  else OpenSettings();
}

void ToggleSettingsButton::Animate(float turnDegrees, glm::vec2 size) {
  if (eng::RectTransform* icon = iconTransfrom.Get()) {
    eng::Transform* t = &icon->transform();
    const glm::vec3 start = t->localEulerAngles();
    eng::Tweens::Value(eng::Ref<eng::Object>(&icon->object()), start.z, start.z + turnDegrees, animDuration,
                       [t, start](float z) {
                         t->SetLocalEulerAngles({start.x, start.y, z});
                       })
        .SetUpdate(true);
  }
  if (eng::RectTransform* strip = parentTransform.Get()) {
    eng::Tweens::To(
        eng::Ref<eng::Object>(strip), [strip] { return strip->size(); },
        [strip](glm::vec2 s) {
          // Rounds each step to whole pixels, so a height of 163.4 on the way from 128 to 256 is
          // set as 163.
          strip->SetSize({std::round(s.x), std::round(s.y)});
        },
        size, animDuration)
        .SetUpdate(true);
  }
}

void ToggleSettingsButton::OpenSettings() {
  if (ToggleState()) return;
  SetToggleState(true);
  Animate(-180, maxSize);
  UpdateButton();
  RaiseToggleEvent();
  // Keeps a single timer alive. If old timers were left running, a strip opened at 0 s, closed at
  // 2 s and reopened at 3 s would shut at 5 s instead of 8 s with the default wait.
  autoClose_.Stop();
  autoClose_ = StartRoutine(CRAutoCloseSettings());
}

void ToggleSettingsButton::CloseSettings() {
  if (!ToggleState()) return;
  SetToggleState(false);
  Animate(180, minSize);
  UpdateButton();
  RaiseToggleEvent();
  autoClose_.Stop();
}

eng::Routine ToggleSettingsButton::CRAutoCloseSettings() {
  co_await eng::WaitSecondsRealtime(autoCloseWaitTime);
  CloseSettings();
}

} // namespace game
