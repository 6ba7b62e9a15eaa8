/*
 * Plays out one pretend ad at a time: Open fills the panel, Tick counts it down, and Finish clears
 * it and answers the stored callback. The panel's kind is the one state that says whether an ad is
 * showing; a request that cannot open is answered at once. Whether a full-screen ad is due is
 * worked out afresh from that state and the two pacing counters, and announced only when it
 * changes.
 */
#include "game/publisher/SimulatedAdBackend.h"

#include <algorithm>

#include "game/publisher/PelnoFramework.h"

namespace game {

void SimulatedAdBackend::Initialize() {
  PelnoFramework::OnRewardedAvailabilityChanged().Raise(HasRewardedVideo());
  AnnounceAvailability();
}

bool SimulatedAdBackend::IsInterstitialDue() const {
  const auto& s = PelnoFramework::Settings();
  return !IsShowing() && sinceInterstitial_ >= s.interstitialIntervalSeconds &&
      gamesSinceInterstitial_ >= s.interstitialGamesBetween;
}

void SimulatedAdBackend::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  if (!IsInterstitialDue()) {
    PelnoLog::Debug("Ads", "No full-screen ad due for " + placement);
    onClosed();
    return;
  }
  interstitialDone_ = std::move(onClosed);
  sinceInterstitial_ = 0;
  gamesSinceInterstitial_ = 0;
  Open(Kind::Interstitial, placement, PelnoFramework::Settings().interstitialDurationSeconds);
}

void SimulatedAdBackend::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onDone) {
  if (IsShowing()) {
    onDone(false);
    return;
  }
  rewardedDone_ = std::move(onDone);
  Open(Kind::Rewarded, placement, PelnoFramework::Settings().rewardedDurationSeconds);
  PelnoFramework::OnRewardedAvailabilityChanged().Raise(false);
}

void SimulatedAdBackend::OnGamePlayed(bool mayShowAd) {
  // The counter starts at half of int's maximum, which meets the first ad's condition yet leaves
  // room to count up.
  if (mayShowAd) ++gamesSinceInterstitial_;
  AnnounceAvailability();
}

void SimulatedAdBackend::AnnounceAvailability() {
  const bool due = IsInterstitialDue();
  if (due == announcedDue_) return;
  announcedDue_ = due;
  PelnoFramework::OnInterstitialAvailabilityChanged().Raise(due);
}

void SimulatedAdBackend::Tick(float unscaledDelta) {
  if (!IsShowing()) {
    // Time counts only while no ad is open: with 30 seconds gathered, a 15-second rewarded video
    // leaves it at 30. The starting infinity stays infinite, so the first ad needs no wait.
    sinceInterstitial_ += unscaledDelta;
    AnnounceAvailability();
    return;
  }
  // With 0.01 seconds left and a frame of 0.016, this clamps to 0 and the ad ends as watched.
  panel_.remainingSeconds = std::max(0.0f, panel_.remainingSeconds - unscaledDelta);
  if (panel_.remainingSeconds <= 0) Finish(true);
  else OnPanelChanged.Raise(panel_);
}

void SimulatedAdBackend::Open(Kind kind, const std::string& placement, float seconds) {
  // The panel is set before availability is announced, because an open panel is what makes the
  // next ad not due. A negative duration becomes 0 and ends on the next Tick.
  panel_ = Panel{kind, placement, std::max(seconds, 0.0f)};
  AnnounceAvailability();
  PelnoLog::Debug("Ads", "Showing the simulated ad for " + placement);
  OnPanelChanged.Raise(panel_);
}

void SimulatedAdBackend::Finish(bool watched) {
  if (!IsShowing()) return;
  const Kind kind = panel_.kind;
  // Cleared before anyone is told, so listeners and callbacks see no ad showing; the kind was
  // copied first because the branch below still needs it.
  panel_ = Panel{};
  OnPanelChanged.Raise(panel_);
  // Callbacks last: they may ask for the next ad at once.
  if (kind == Kind::Interstitial) {
    if (auto done = std::exchange(interstitialDone_, nullptr)) done();
  } else {
    PelnoFramework::OnRewardedAvailabilityChanged().Raise(true);
    if (auto done = std::exchange(rewardedDone_, nullptr)) done(watched);
  }
}

} // namespace game
