#pragma once
// The haptics engine module (`Engine::Current().Module<Haptics>()`): presets,
// continuous effects and the global switch the player's setting drives.
//
// - While switched off every call is ignored; switching off also stops what
//   plays. Switching on starts nothing.
// - Intensity and sharpness are clamped to 0..1 (not-a-number reads 0);
//   a continuous effect of no positive duration is not played.
// - A continuous effect counts as playing until its duration has passed in
//   real (unscaled) time, it is stopped, or another one replaces it.
#include <memory>

#include "engine/haptics/HapticType.h"
#include "engine/haptics/HapticsBackend.h"

namespace eng {

class Engine;
class RecordingHapticsBackend;

class Haptics {
public:
  explicit Haptics(Engine& engine);

  void SetBackend(std::unique_ptr<HapticsBackend> backend); // null restores the null back end
  HapticsBackend& backend() { return *backend_; }
  // Installs a recording back end and returns it (tests).
  RecordingHapticsBackend& Record();

  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  void Play(HapticType type);
  void PlayContinuous(float intensity, float sharpness, float seconds);
  void UpdateContinuous(float intensity, float sharpness);
  void Stop();
  bool isContinuousPlaying() const;

private:
  std::unique_ptr<HapticsBackend> backend_;
  bool enabled_ = true;
  bool continuous_ = false;
  double continuousEnd_ = 0;
};

} // namespace eng
