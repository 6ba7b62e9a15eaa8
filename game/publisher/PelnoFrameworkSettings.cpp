/*
 * Gives the settings two separate name tables. The reflection block binds the names used in the
 * data asset to members, and RemoteFields binds the keys of remote configuration to a smaller set
 * of the same members. Both hold member pointers, not values, so they work on whichever settings
 * object is being filled. A new setting needs an entry in the first table to be read from the
 * asset, and one in the second only if it may be changed remotely.
 */
#include "game/publisher/PelnoFrameworkSettings.h"

namespace game {

ENG_REFLECT(PelnoFrameworkSettings, eng::DataAsset) {
  using S = PelnoFrameworkSettings;
  // The strings are the spelling an asset has to use, including the capitals of SceneToLoadOnReady
  // and LogLevel, so renaming one also means changing the assets that set it.
  f("activeGameSetup", &S::activeGameSetup)("hasAdOnGameSceneReload", &S::hasAdOnGameSceneReload)(
      "hasAdOnDialogEvent", &S::hasAdOnDialogEvent)("hasAdOnActionEvent", &S::hasAdOnActionEvent)(
      "hasAdOnResultEvent", &S::hasAdOnResultEvent)("hasAdOnAnswerButton", &S::hasAdOnAnswerButton)(
      "hasAdInFirstLevel", &S::hasAdInFirstLevel)("hasAdOnLevelComplete", &S::hasAdOnLevelComplete)(
      "hasAdOnMiniGameComplete", &S::hasAdOnMiniGameComplete)("hasAdOnStepComplete", &S::hasAdOnStepComplete)(
      "hasRewardedOnPlayAgainButton", &S::hasRewardedOnPlayAgainButton)(
      "dialogPopupButtonSet", &S::dialogPopupButtonSet)("visibleUpgradeCount", &S::visibleUpgradeCount)(
      "isSpeedUpEnabled", &S::isSpeedUpEnabled)("latestAppVersion", &S::latestAppVersion)(
      "SceneToLoadOnReady", &S::SceneToLoadOnReady)("LogLevel", &S::LogLevel);
  f("appVersion", &S::appVersion)("adBackend", &S::adBackend)("interstitialIntervalSeconds",
                                                              &S::interstitialIntervalSeconds)(
      "interstitialGamesBetween", &S::interstitialGamesBetween)("interstitialDurationSeconds",
                                                                &S::interstitialDurationSeconds)(
      "rewardedDurationSeconds", &S::rewardedDurationSeconds)("disabledPlacements", &S::disabledPlacements);
  f("remoteConfigUrl", &S::remoteConfigUrl)("remoteConfigApiKey", &S::remoteConfigApiKey)(
      "remoteConfigApiKeyHeader", &S::remoteConfigApiKeyHeader)("remoteConfigTimeoutSeconds",
                                                                &S::remoteConfigTimeoutSeconds)(
      "remoteConfigCacheHours", &S::remoteConfigCacheHours)("remoteConfigMaxBytes", &S::remoteConfigMaxBytes)(
      "remoteConfigNetworkTimeoutSeconds", &S::remoteConfigNetworkTimeoutSeconds);
  f("analyticsEnabled", &S::analyticsEnabled)("dataFolder", &S::dataFolder);
}

// Only game switches and ad pacing are remote: addresses, keys, folders and
// the back end stay as the build ships them.
const std::vector<PelnoFrameworkSettings::RemoteField>& PelnoFrameworkSettings::RemoteFields() {
  using S = PelnoFrameworkSettings;
  // Built once, on the first call, and shared by every caller. A member's type must be one of
  // those in RemoteField's variant, or its entry does not compile. latest_app_version is listed
  // while appVersion is not: a configuration can thus declare a build too old, but cannot change
  // what the build says it is.
  static const std::vector<RemoteField> fields = {
      {"active_game_setup", &S::activeGameSetup},
      {"has_ad_on_game_scene_reload", &S::hasAdOnGameSceneReload},
      {"has_ad_on_dialog_event", &S::hasAdOnDialogEvent},
      {"has_ad_on_action_event", &S::hasAdOnActionEvent},
      {"has_ad_on_result_event", &S::hasAdOnResultEvent},
      {"has_ad_on_answer_button", &S::hasAdOnAnswerButton},
      {"has_ad_in_first_level", &S::hasAdInFirstLevel},
      {"has_ad_on_level_complete", &S::hasAdOnLevelComplete},
      {"has_ad_on_mini_game_complete", &S::hasAdOnMiniGameComplete},
      {"has_ad_on_step_complete", &S::hasAdOnStepComplete},
      {"has_rewarded_on_play_again_button", &S::hasRewardedOnPlayAgainButton},
      {"dialog_popup_button_set", &S::dialogPopupButtonSet},
      {"visible_upgrade_count", &S::visibleUpgradeCount},
      {"is_speed_up_enabled", &S::isSpeedUpEnabled},
      {"latest_app_version", &S::latestAppVersion},
      {"interstitial_interval_seconds", &S::interstitialIntervalSeconds},
      {"interstitial_games_between", &S::interstitialGamesBetween},
      {"disabled_placements", &S::disabledPlacements, true},
  };
  // Returning a reference is sound because the static list lives until the program ends.
  return fields;
}

} // namespace game
