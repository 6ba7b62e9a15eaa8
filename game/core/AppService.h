#pragma once
// Applies the process-wide settings once, when it registers: frame rate,
// rendering quality, tween capacity, keep-awake and touch input mode. It
// holds no state and saves nothing.
#include "game/core/AppQualitySettings.h"
#include "game/core/BaseService.h"

namespace game {

class AppService : public BaseService<AppService> {
public:
  ENG_TYPE(AppService)

  static constexpr int kTweenCapacity = 250;    // simultaneous tweens
  static constexpr int kSequenceCapacity = 100; // simultaneous sequences

  // PelnoSettings::qualityLevel (High without settings).
  AppQualitySettings QualityLevel() const;

  void Initialize() override;
  // 60 frames per second with more than one core or a screen wider than
  // 600 pixels, otherwise 30.
  void SetFrameRate();
  // Makes the engine level named like QualityLevel() current; no level or
  // several levels of that name keep the current one.
  void SetQuality();
};

} // namespace game
