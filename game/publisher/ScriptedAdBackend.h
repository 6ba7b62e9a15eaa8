#pragma once
// An ad back end for tests: records every request that reaches it and
// answers as scripted. By default an ad completes at once (a rewarded video
// with `watchRewarded`); with `holdAds` it stays open until the test calls
// CompleteInterstitial or CompleteRewarded.
#include <string>
#include <vector>

#include "game/publisher/PelnoAdBackend.h"

namespace game {

class ScriptedAdBackend : public PelnoAdBackend {
public:
  enum class Kind { Interstitial, Rewarded };
  struct Request {
    Kind kind;
    std::string placement;
  };

  bool rewardedAvailable = true; // what HasRewardedVideo answers
  bool watchRewarded = true;     // the outcome of a rewarded video completed at once
  bool holdAds = false;          // keep ads open until completed by the test
  std::vector<Request> requests;
  int initializeCalls = 0;
  int gamesPlayed = 0, gamesCountedForAds = 0;

  void Initialize() override { ++initializeCalls; }
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) override;
  void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onDone) override;
  bool HasRewardedVideo() const override { return rewardedAvailable; }
  void OnGamePlayed(bool mayShowAd) override;

  // Closes the held ad, if any. Calling twice must still complete once.
  void CompleteInterstitial();
  void CompleteRewarded(bool watched);

  int Count(Kind kind) const;
  std::vector<std::string> Placements(Kind kind) const;

private:
  std::function<void()> heldInterstitial_;
  std::function<void(bool)> heldRewarded_;
};

} // namespace game
