/*
 * Holds the player's saved values and passes changes on to the device and to listeners.
 * BaseService runs Initialize after loading, so the haptics switch applied there is the saved one.
 */
#include "game/core/DataService.h"

#include "game/core/IAppPlatform.h"

namespace game {

ENG_REFLECT(DataService, eng::Component) {}

void DataService::Initialize() {
  BaseService::Initialize();
  AppPlatform::Current().SetHapticsActive(isHapticEnabled);
}

void DataService::SetIsHapticEnabled(bool enabled) {
  isHapticEnabled = enabled;
  AppPlatform::Current().SetHapticsActive(enabled);
  // Raised once field and device agree, so listeners see the new state.
  OnHapticStatusChanged.Raise(enabled);
  if (!enabled) AppPlatform::Current().StopAllHaptics();
}

void DataService::SetFollowerCount(int count) {
  followerCount = count;
  OnFollowerCountChange.Raise(count);
}

} // namespace game
