#pragma once
// The publisher layer's settings: the switches the game reads and the
// layer's own tuning, as one data asset ("publisher/PelnoFrameworkSettings.json").
// The constructor holds every default, so a settings object made in code is
// complete; the asset overrides what it names, and remote configuration may
// then overwrite the fields listed in RemoteFields() (and no others: the
// remote-configuration address, the data folder and the back-end choice can
// never be changed from outside).
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Assets.h"
#include "game/publisher/PelnoLog.h"

namespace game {

class PelnoFrameworkSettings : public eng::DataAsset {
public:
  ENG_TYPE(PelnoFrameworkSettings)

  // ---- Switches the game reads ------------------------------------------------
  std::string activeGameSetup = "default";       ///< Id of the story setup the game plays.
  bool hasAdOnGameSceneReload = true;            ///< Full-screen ad when the game scene reloads.
  bool hasAdOnDialogEvent = true;                ///< Full-screen ad before a dialog event.
  bool hasAdOnActionEvent = true;                ///< Full-screen ad before an action event.
  bool hasAdOnResultEvent = true;                ///< Full-screen ad before a result pop-up.
  bool hasAdOnAnswerButton = true;               ///< Full-screen ad after a regular answer.
  bool hasAdInFirstLevel = false;                ///< Allow mini-game ads on story index 0.
  bool hasAdOnLevelComplete = false;             ///< Full-screen ad at a mini-game level end.
  bool hasAdOnMiniGameComplete = false;          ///< Full-screen ad at a mini-game end.
  bool hasAdOnStepComplete = true;               ///< Full-screen ad at a mini-game step end.
  bool hasRewardedOnPlayAgainButton = true;      ///< Level-complete pop-up offers a rewarded replay.
  int dialogPopupButtonSet = 0;                  ///< Answer-button set of dialogs. [0..]
  int visibleUpgradeCount = 3;                   ///< Upgrade handles shown on the world panel. [0..]
  bool isSpeedUpEnabled = true;                  ///< Speed-up button during dialogs.
  std::string latestAppVersion = "0.0.0";        ///< Start-up refuses versions older than this.
  std::string SceneToLoadOnReady;                ///< Content path of the first game scene.
  PelnoLogLevel LogLevel = PelnoLogLevel::DEBUG; ///< Threshold of PelnoLog.

  // ---- The publisher layer's own tuning --------------------------------------
  std::string appVersion = "1.0.0"; ///< This build's version, compared with latestAppVersion.
  // "Desktop": no ads (full-screen ads complete at once, rewarded videos are
  // always watched). "Simulated": a plain panel with a countdown stands in for ads.
  std::string adBackend = "Desktop";
  float interstitialIntervalSeconds = 30;      ///< Minimum real seconds between two full-screen ads. [>= 0]
  int interstitialGamesBetween = 0;            ///< Story runs that must end between two full-screen ads. [>= 0]
  float interstitialDurationSeconds = 5;       ///< Countdown of a simulated full-screen ad. [> 0]
  float rewardedDurationSeconds = 15;          ///< Countdown of a simulated rewarded video. [> 0]
  std::vector<std::string> disabledPlacements; ///< Placements never shown (a remote kill switch).

  std::string remoteConfigUrl;    ///< http(s) address of the configuration; empty = built-in defaults.
  std::string remoteConfigApiKey; ///< Sent as a request header when set; never logged.
  std::string remoteConfigApiKeyHeader = "X-Api-Key"; ///< Name of that header.
  float remoteConfigTimeoutSeconds = 4;               ///< Start-up waits this long for the configuration. [> 0]
  float remoteConfigCacheHours = 3;                   ///< A fetched configuration is reused this long. [>= 0]
  int remoteConfigMaxBytes = 65536;                   ///< Larger replies are refused. [1..16 MiB]
  float remoteConfigNetworkTimeoutSeconds = 10;       ///< The worker gives up on the network after this. [> 0]

  bool analyticsEnabled = true; ///< Record analytics (after consent) to the data folder.
  std::string dataFolder;       ///< Overrides the folder the app passes in (tests); empty = the app's.

  // A field that remote configuration may overwrite, under its remote key.
  // JSON-flagged fields take JSON text and parse it into the field's type.
  struct RemoteField {
    const char* key;
    std::variant<std::string PelnoFrameworkSettings::*, int PelnoFrameworkSettings::*, float PelnoFrameworkSettings::*,
                 bool PelnoFrameworkSettings::*, std::vector<std::string> PelnoFrameworkSettings::*>
        member;
    bool json = false;
  };
  static const std::vector<RemoteField>& RemoteFields();
};

} // namespace game
