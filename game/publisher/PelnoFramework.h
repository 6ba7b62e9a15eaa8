#pragma once
// The one door from the game to the publisher layer: full-screen and rewarded
// ads, story-run reports, analytics events, the settings the game reads, and
// the events the layer raises.
//
// Guarantees the game builds on:
// - Everything here runs on the main thread, and so do all callbacks.
// - ShowInterstitial's onComplete runs exactly once: after the ad closes, or
//   at once when no ad is shown (switched off by placement, not due, none
//   loaded). ShowRewardedVideo's onComplete runs exactly once, with true only
//   when the video was watched to the end.
// - Settings() is never null: before start-up it holds the built-in defaults.
// - Without the player's consent no analytics are recorded.
// The ad back end is a setting (desktop with no ads, or a simulated panel);
// tests install a scripted one with SetAdBackend.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/publisher/PelnoFrameworkSettings.h"

namespace eng {
class LoadOperation;
}

namespace game {

class PelnoAdBackend;

class PelnoFramework {
public:
  using Parameters = std::map<std::string, nlohmann::json>;

  // ---- Operations the game calls ---------------------------------------------
  static const PelnoFrameworkSettings& Settings();
  static void ShowInterstitial(const std::string& placement, std::function<void()> onComplete);
  static void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete);
  static bool HasRewardedVideo();
  static void OnGameStarted(int storyIndex, const std::string& storyId, const std::string& status);
  static void OnGamePlayed(int storyIndex, const std::string& storyId, bool success, const std::string& status,
                           bool mayShowAd);
  static void TrackEvent(const std::string& eventName, const Parameters& parameters = {});

  // The switch that governs a full-screen placement ("dialog_interstitial" ->
  // hasAdOnDialogEvent, ...); true for placements no switch names. Callers
  // check it before asking, and ShowInterstitial checks it again, so a
  // placement whose switch is off never reaches the ad back end. The story-
  // index rule of the mini-game placements stays with their callers.
  static bool IsInterstitialSwitchedOn(const std::string& placement);

  // A scene load the game starts (the scene service passes each one): the
  // loading screen follows its progress through OnSceneLoading.
  static void ReportSceneLoading(std::shared_ptr<eng::LoadOperation> operation);
  // Start-up progress steps (0..1 each) for the loading screen.
  static void ReportLoadingProgress(float progress);

  // ---- The run's state and events --------------------------------------------
  // They belong to the current engine's run (see eng::Engine), as does all
  // the state here but the data folder: a new engine starts with no banner,
  // the built-in settings, the desktop back end, no consent answer read yet,
  // and events nobody listens to.
  static bool IsBannerLoaded();
  static float BannerHeight(); ///< Banner height in canvas units. [>= 0]

  static eng::Event<bool>& OnRewardedAvailabilityChanged();
  static eng::Event<bool>& OnInterstitialAvailabilityChanged();
  static eng::Event<float>& OnBannerLoaded(); ///< Argument: banner height.
  static eng::Event<>& OnBannerFailed();
  static eng::Event<>& OnApplicationPaused();
  static eng::Event<>& OnApplicationResumed();
  static eng::Event<std::shared_ptr<eng::LoadOperation>>& OnSceneLoading();
  static eng::Event<float>& OnLoadingProgress();
  // Start-up found this build older than latestAppVersion; the game never starts.
  static eng::Event<std::string>& OnUpdateRequired(); ///< Argument: the latest version.
  // The first-run consent question: the UI shows it and calls AnswerConsent.
  static eng::Event<>& OnConsentRequested();

  // ---- Platform and app side -------------------------------------------------
  // The platform's pause callback picks OnApplicationPaused or OnApplicationResumed.
  static void HandleApplicationPause(bool paused);
  static void RaiseBannerLoaded(float height); // sets IsBannerLoaded and BannerHeight
  static void RaiseBannerFailed();

  // The folder for the layer's files (configuration cache, analytics, consent).
  // The app passes the per-user data folder, which holds for the whole
  // program, every engine's run; Settings().dataFolder overrides it.
  static void SetDataFolder(std::string folder);
  static std::string DataFolder();

  // The player's consent to analytics. An answer given before the question is
  // asked (headless runs, the autoplay bot) is used when it comes; it is kept
  // in the data folder, so the question is asked once.
  static void AnswerConsent(bool agreed);
  static bool HasConsentAnswer();
  static bool HasConsent();

  // ---- Owner side (the start-up handler and tests) ---------------------------
  static PelnoFrameworkSettings& MutableSettings();
  static void SetSettings(std::shared_ptr<PelnoFrameworkSettings> settings);
  // Installs the back end the settings name ("Desktop" or "Simulated").
  static void UseBackendFromSettings();
  static void SetAdBackend(std::shared_ptr<PelnoAdBackend> backend);
  static PelnoAdBackend& AdBackend();
  // Advances the ad back end (countdowns, pacing) by real seconds; the
  // handler calls it once a frame.
  static void Tick(float unscaledDelta);
};

} // namespace game
