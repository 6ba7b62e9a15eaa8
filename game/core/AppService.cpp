/*
 * Pushes settings one way, into the current IAppPlatform. BaseService calls Initialize once at
 * registration; SetFrameRate and SetQuality read their inputs afresh, so they can be called again
 * later to reapply them.
 */
#include "game/core/AppService.h"

#include "game/core/IAppPlatform.h"

namespace game {

ENG_REFLECT(AppService, eng::Component) {}

AppQualitySettings AppService::QualityLevel() const {
  const PelnoSettings* settings = Pelno::Settings();
  return settings ? settings->QualityLevel() : AppQualitySettings::High;
}

void AppService::Initialize() {
  BaseService::Initialize();
  SetFrameRate();
  SetQuality();
  IAppPlatform& platform = AppPlatform::Current();
  platform.SetTweenCapacity(kTweenCapacity, kSequenceCapacity);
  platform.SetKeepAwake(true);
  platform.SetSimulateMouseWithTouches(false);
}

void AppService::SetFrameRate() {
  IAppPlatform& platform = AppPlatform::Current();
  // Either condition is enough: one core with a width of 601 gives 60, one core with exactly 600
  // gives 30.
  const bool capable = platform.ProcessorCount() > 1 || platform.ScreenWidth() > 600;
  platform.SetTargetFrameRate(capable ? 60 : 30);
}

void AppService::SetQuality() {
  IAppPlatform& platform = AppPlatform::Current();
  // Can be null for a value without a name; the loop then skips every level and the current one
  // stays.
  const char* wanted = eng::EnumNames<AppQualitySettings>::Name(QualityLevel());
  int index = -1;
  const auto names = platform.QualityLevelNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!wanted || names[i] != wanted) continue;
    index = index < 0 ? static_cast<int>(i) : -2; // -2: more than one has the name
  }
  if (index >= 0) platform.SetQualityLevel(index);
}

} // namespace game
