#pragma once
// Stand-in ads for builds without an ad network: a plain full-screen "ad"
// panel with a countdown and a close button. The countdown runs in real
// seconds (Tick); when it ends the panel closes itself and the ad counts as
// watched, while the close button before the end means not watched. Full-
// screen ads are paced: one shows only when interstitialIntervalSeconds have
// passed since the last one and interstitialGamesBetween story runs have
// ended since (the first is due at once); otherwise the caller goes on at once.
// OnInterstitialAvailabilityChanged follows whether a full-screen ad is due.
// The panel's drawing is left to whoever listens to OnPanelChanged, so the
// logic runs the same headless.
#include <limits>

#include "engine/core/Event.h"
#include "game/publisher/PelnoAdBackend.h"

namespace game {

class SimulatedAdBackend : public PelnoAdBackend {
public:
  enum class Kind { None, Interstitial, Rewarded };
  struct Panel {
    Kind kind = Kind::None; // None: no panel
    std::string placement;
    float remainingSeconds = 0; ///< Countdown left. [seconds, >= 0]
  };

  void Initialize() override;
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) override;
  void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onDone) override;
  bool HasRewardedVideo() const override { return panel_.kind == Kind::None; }
  void OnGamePlayed(bool mayShowAd) override;
  void Tick(float unscaledDelta) override;

  // The panel's close button.
  void Close() { Finish(false); }
  bool IsShowing() const { return panel_.kind != Kind::None; }
  const Panel& panel() const { return panel_; }
  bool IsInterstitialDue() const;

  // Raised when the panel opens, each frame it counts down, and when it closes.
  eng::Event<const Panel&> OnPanelChanged;

private:
  void Open(Kind kind, const std::string& placement, float seconds);
  void Finish(bool watched);
  void AnnounceAvailability(); // raises OnInterstitialAvailabilityChanged on a change

  bool announcedDue_ = false;
  Panel panel_;
  std::function<void()> interstitialDone_;
  std::function<void(bool)> rewardedDone_;
  double sinceInterstitial_ = std::numeric_limits<double>::infinity(); // real seconds
  int gamesSinceInterstitial_ = std::numeric_limits<int>::max() / 2;
};

} // namespace game
