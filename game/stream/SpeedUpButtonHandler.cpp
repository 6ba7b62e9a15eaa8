/*
 * Turns a held button into a faster global time scale, with a dimmed button, an overlay and
 * vibration alongside. Press and release mirror each other: each kills the tweens under this
 * component's id, then starts a new button fade and a new time-scale tween. The idle loops carry a
 * separate tag, so pressing the button does not stop them. Hide and an application pause go
 * through the same release path as a lifted finger.
 */
#include "game/stream/SpeedUpButtonHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/publisher/PelnoFramework.h"
#include "game/stream/ButtonPulse.h"
#include "game/stream/SpeedUpVisualHandler.h"

namespace game {

ENG_REFLECT(SpeedUpButtonHandler, eng::Component) {
  f("buttonBorder", &SpeedUpButtonHandler::buttonBorder)("sUpVisualHandler", &SpeedUpButtonHandler::sUpVisualHandler)(
      "speedUpArrow1", &SpeedUpButtonHandler::speedUpArrow1)("speedUpArrow2", &SpeedUpButtonHandler::speedUpArrow2);
}

namespace {
constexpr const char* kIdleTag = "speedUp";
// Gives null when no engine is current or it has no haptics module; callers then skip the
// vibration.
eng::Haptics* HapticsModule() {
  auto* engine = eng::Engine::TryCurrent();
  return engine ? engine->FindModule<eng::Haptics>() : nullptr;
}
} // namespace

eng::CanvasGroup* SpeedUpButtonHandler::Group() {
  if (!_canvasGroup) _canvasGroup = GetComponent<eng::CanvasGroup>();
  return _canvasGroup.Get();
}

void SpeedUpButtonHandler::OnEnable() {
  pauseConnection_ = PelnoFramework::OnApplicationPaused().Subscribe([this] { OnTouchUp(); });
}

void SpeedUpButtonHandler::OnDisable() {
  pauseConnection_ = {};
  StopHaptic();
}

// A scale other than 1 means the button is held or the scale is still on its way. The tween is
// killed first, as it would otherwise write over the reset.
void SpeedUpButtonHandler::OnDestroy() {
  if (eng::Time::timeScale() != 1) {
    eng::Tweens::Kill(eng::TweenId(*this));
    eng::Time::SetTimeScale(1);
  }
}

void SpeedUpButtonHandler::StopHaptic() {
  if (auto* haptics = HapticsModule()) haptics->Stop();
}

void SpeedUpButtonHandler::FadeButton(float alpha, float duration) {
  eng::CanvasGroup* group = Group();
  if (!group) return;
  eng::Tweens::KillTarget(group); // one fade at a time; the time-scale tween has no target
  eng::Tweens::Fade(*group, alpha, duration).SetId(*this);
}

// Real time, and no target: a release finishes its way back to 1 even if
// the button goes away meanwhile.
void SpeedUpButtonHandler::TweenTimeScale(float to) {
  eng::Tweens::To([] { return eng::Time::timeScale(); }, [](float v) { eng::Time::SetTimeScale(v); }, to,
                  kScaleDuration)
      .SetUpdate(true)
      .SetId(*this);
}

// The arrows light up one after the other and go out in the same order, 4 * 0.3 = 1.2 s a round.
// The loop ignores the time scale, so holding the button does not speed it up.
void SpeedUpButtonHandler::Show() {
  object().SetActive(true);
  eng::Tweens::Kill(kIdleTag); // showing again restarts the idle loops rather than doubling them
  button_pulse::Play(transform(), buttonBorder.Get(), kIdleTag);
  if (speedUpArrow1 && speedUpArrow2) {
    eng::Tweens::NewSequence()
        .Append(eng::Tweens::Fade(*speedUpArrow1, 1, 0.3f))
        .Append(eng::Tweens::Fade(*speedUpArrow2, 1, 0.3f))
        .Append(eng::Tweens::Fade(*speedUpArrow1, 0, 0.3f))
        .Append(eng::Tweens::Fade(*speedUpArrow2, 0, 0.3f))
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1)
        .SetUpdate(true)
        .SetId(kIdleTag);
  }
  FadeButton(1, 0.4f);
}

// Back to normal speed first, so the fade-out below is not replaced by the
// release's fade back to full alpha.
void SpeedUpButtonHandler::Hide() {
  eng::Tweens::Kill(kIdleTag);
  OnTouchUp();
  // Replaces only the fade that the release began; the tween back to normal speed keeps running.
  FadeButton(0, 0.4f);
  StopHaptic();
  object().SetActive(false);
}

void SpeedUpButtonHandler::OnTouchDown() {
  eng::Log::Info("Time Speed increased to ==> 2");
  // Stops a return to normal speed still under way, so two tweens never pull the time scale in
  // opposite directions.
  eng::Tweens::Kill(eng::TweenId(*this));
  FadeButton(kHeldAlpha, 0.3f);
  if (sUpVisualHandler) sUpVisualHandler->OpenVisual();
  if (auto* haptics = HapticsModule()) haptics->PlayContinuous(0.3f, 0.1f, 50);
  TweenTimeScale(kFastScale);
}

// Also reached without a press, through Hide or a pause. At scale 1 the tween then runs from 1 to
// 1 and changes nothing.
void SpeedUpButtonHandler::OnTouchUp() {
  eng::Log::Info("Time Speed decreased to ==> 1");
  eng::Tweens::Kill(eng::TweenId(*this));
  FadeButton(1, 0.3f);
  if (sUpVisualHandler) sUpVisualHandler->CloseVisual();
  StopHaptic();
  TweenTimeScale(1);
}

} // namespace game
