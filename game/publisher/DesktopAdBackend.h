#pragma once
// The desktop build has no ads: a full-screen ad completes at once and a
// rewarded video is always available and counts as watched.
#include "game/publisher/PelnoAdBackend.h"

namespace game {

class DesktopAdBackend : public PelnoAdBackend {
public:
  void Initialize() override;
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) override;
  void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onDone) override;
  bool HasRewardedVideo() const override { return true; }
};

} // namespace game
