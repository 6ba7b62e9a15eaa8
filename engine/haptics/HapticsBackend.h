#pragma once
// What makes a device vibrate: a phone's haptics, a gamepad's rumble (the
// platform adds that one), or nothing. The haptics module calls it only while
// haptics are switched on and with values already checked: intensity and
// sharpness in 0..1, durations in seconds > 0.
#include "engine/haptics/HapticType.h"

namespace eng {

class HapticsBackend {
public:
  virtual ~HapticsBackend() = default;
  virtual void PlayPreset(HapticType type) = 0;
  virtual void PlayContinuous(float intensity, float sharpness, float seconds) = 0;
  virtual void UpdateContinuous(float intensity, float sharpness) = 0;
  virtual void Stop() = 0; // ends whatever plays
};

} // namespace eng
