#pragma once
// Haptics for machines without any: every call does nothing.
#include "engine/haptics/HapticsBackend.h"

namespace eng {

class NullHapticsBackend : public HapticsBackend {
public:
  void PlayPreset(HapticType) override {}
  void PlayContinuous(float, float, float) override {}
  void UpdateContinuous(float, float) override {}
  void Stop() override {}
};

} // namespace eng
