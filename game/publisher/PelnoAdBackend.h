#pragma once
// What an ad back end does for the facade. The facade has already applied the
// game's switches and the disabled-placement list, and it guards the
// callbacks, so a back end only decides whether an ad shows and reports when
// it ends. Back ends run on the main thread and are advanced by Tick with
// real (unscaled) seconds, so ads do not speed up with the game.
#include <functional>
#include <string>

namespace game {

class PelnoAdBackend {
public:
  virtual ~PelnoAdBackend() = default;

  virtual void Initialize() {}
  // onClosed runs once the ad closes, or at once when none shows.
  virtual void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) = 0;
  // onDone(true) only when the video was watched to the end.
  virtual void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onDone) = 0;
  virtual bool HasRewardedVideo() const = 0;
  // A story run ended; mayShowAd runs count towards full-screen-ad pacing.
  virtual void OnGamePlayed(bool /*mayShowAd*/) {}
  virtual void Tick(float /*unscaledDelta*/) {}
};

} // namespace game
