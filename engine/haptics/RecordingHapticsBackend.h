#pragma once
// Haptics for tests: writes down every call it receives, in order, with the
// game time (unscaled seconds) it came at.
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace eng {

class RecordingHapticsBackend : public HapticsBackend {
public:
  struct Entry {
    enum class Kind { Preset, Continuous, Update, Stop };
    Kind kind = Kind::Preset;
    HapticType type = HapticType::Selection; // presets
    float intensity = 0, sharpness = 0, seconds = 0;
    double time = 0;
  };

  void PlayPreset(HapticType type) override;
  void PlayContinuous(float intensity, float sharpness, float seconds) override;
  void UpdateContinuous(float intensity, float sharpness) override;
  void Stop() override;

  const std::vector<Entry>& entries() const { return entries_; }
  int Count(HapticType type) const;
  int Count(Entry::Kind kind) const;
  void Clear() { entries_.clear(); }

private:
  std::vector<Entry> entries_;
};

} // namespace eng
