/*
 * Records each ad request, then either answers it inside the call or stores its callback until the
 * test completes it. There is one slot for each kind of ad, so a second held request of the same
 * kind replaces the first callback.
 */
#include "game/publisher/ScriptedAdBackend.h"

#include <algorithm>
#include <utility>

namespace game {

void ScriptedAdBackend::ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  requests.push_back({Kind::Interstitial, placement});
  if (holdAds) heldInterstitial_ = std::move(onClosed);
  else onClosed();
}

void ScriptedAdBackend::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onDone) {
  requests.push_back({Kind::Rewarded, placement});
  if (holdAds) heldRewarded_ = std::move(onDone);
  else onDone(watchRewarded);
}

void ScriptedAdBackend::OnGamePlayed(bool mayShowAd) {
  ++gamesPlayed;
  // Games that may not show an ad still count in gamesPlayed.
  if (mayShowAd) ++gamesCountedForAds;
}

void ScriptedAdBackend::CompleteInterstitial() {
  // The slot is emptied before the call, so a second completion does nothing and a callback that
  // asks for another held ad does not have its new entry wiped.
  if (auto done = std::exchange(heldInterstitial_, nullptr)) done();
}

void ScriptedAdBackend::CompleteRewarded(bool watched) {
  if (auto done = std::exchange(heldRewarded_, nullptr)) done(watched);
}

int ScriptedAdBackend::Count(Kind kind) const {
  return static_cast<int>(
      std::count_if(requests.begin(), requests.end(), [kind](const Request& r) { return r.kind == kind; }));
}

std::vector<std::string> ScriptedAdBackend::Placements(Kind kind) const {
  std::vector<std::string> out;
  for (const auto& r : requests)
    if (r.kind == kind) out.push_back(r.placement);
  return out;
}

} // namespace game
