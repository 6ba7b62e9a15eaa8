/*
 * Settles each ad request before the call returns, so callers must be ready for their callback to
 * run straight away.
 */
#include "game/publisher/DesktopAdBackend.h"

#include "game/publisher/PelnoFramework.h"

namespace game {

void DesktopAdBackend::Initialize() { PelnoFramework::OnRewardedAvailabilityChanged().Raise(true); }

void DesktopAdBackend::ShowInterstitial(const std::string&, std::function<void()> onClosed) { onClosed(); }

void DesktopAdBackend::ShowRewardedVideo(const std::string&, std::function<void(bool)> onDone) { onDone(true); }

} // namespace game
