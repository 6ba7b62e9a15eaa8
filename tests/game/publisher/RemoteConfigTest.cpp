/*
 * Checks how a remote configuration reply is laid over a settings object: which values each field
 * accepts, that one bad field rejects the whole reply, and which fields a reply can reach. Each
 * case applies JSON text to fresh settings under a size cap, then inspects the fields and, for
 * refusals, the error text. The defaults export serves as the list of reachable fields and as a
 * reply that must read back unchanged.
 */
#include <gtest/gtest.h>

#include "game/publisher/RemoteConfig.h"

namespace {

using game::PelnoFrameworkSettings;
using game::RemoteConfig;

// Large enough for every ordinary reply here; the oversized row builds on it, so the two stay in
// step if it changes.
constexpr std::size_t kCap = 4096;

TEST(RemoteConfig, OverwritesEachTaggedFieldByItsType) {
  PelnoFrameworkSettings s;
  std::string error;
  // Values may come in their own JSON type or as text: "true" sets a bool, "2" an int, and the
  // placement list is a JSON array inside a string. The unknown key holds an object and must be
  // skipped without failing the reply.
  ASSERT_TRUE(RemoteConfig::Apply(s, R"({
      "active_game_setup": "halloween",
      "has_ad_on_dialog_event": false,
      "has_ad_in_first_level": "true",
      "visible_upgrade_count": 5,
      "dialog_popup_button_set": "2",
      "interstitial_interval_seconds": 12.5,
      "latest_app_version": "1.4.0",
      "disabled_placements": "[\"answer_interstitial\", \"dialog_interstitial\"]",
      "unknown_key": {"ignored": true} })",
                                  kCap, &error))
      << error;
  EXPECT_EQ(s.activeGameSetup, "halloween");
  EXPECT_FALSE(s.hasAdOnDialogEvent);
  EXPECT_TRUE(s.hasAdInFirstLevel);
  EXPECT_EQ(s.visibleUpgradeCount, 5);
  EXPECT_EQ(s.dialogPopupButtonSet, 2);
  EXPECT_FLOAT_EQ(s.interstitialIntervalSeconds, 12.5f);
  EXPECT_EQ(s.latestAppVersion, "1.4.0");
  EXPECT_EQ(s.disabledPlacements, (std::vector<std::string>{"answer_interstitial", "dialog_interstitial"}));
  EXPECT_TRUE(s.hasAdOnActionEvent) << "fields the reply does not name keep their values";
}

TEST(RemoteConfig, RefusesABadReplyWholeAndSaysWhy) {
  struct Case {
    std::string reply;
    const char* why;
  };
  // Several rows put a valid false ahead of the bad value. Applying fields one by one would leave
  // that false behind, which the check on hasAdOnDialogEvent below would catch. The numeric rows
  // cover a fraction, 9999999999 (beyond a 32-bit int) and 1e300 (beyond a float). The last row's
  // value alone fills the cap, so its key and quotes push it over.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"has_ad_on_dialog_event\": false", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {R"({"has_ad_on_dialog_event": false, "visible_upgrade_count": "many"})", "visible_upgrade_count"},
      {R"({"has_ad_on_dialog_event": false, "visible_upgrade_count": 1.5})", "visible_upgrade_count"},
      {R"({"has_ad_on_dialog_event": false, "visible_upgrade_count": 9999999999})", "visible_upgrade_count"},
      {R"({"has_ad_on_dialog_event": 0})", "has_ad_on_dialog_event"},
      {R"({"active_game_setup": 7})", "active_game_setup"},
      {R"({"interstitial_interval_seconds": "fast"})", "interstitial_interval_seconds"},
      {R"({"interstitial_interval_seconds": 1e300})", "interstitial_interval_seconds"},
      {R"({"disabled_placements": "[1, 2]"})", "disabled_placements"},
      {R"({"disabled_placements": "[\"a\""})", "disabled_placements"},
      {"{\"active_game_setup\": \"" + std::string(kCap, 'x') + "\"}", "over the limit"},
  };
  for (const auto& c : cases) {
    PelnoFrameworkSettings s;
    std::string error;
    EXPECT_FALSE(RemoteConfig::Apply(s, c.reply, kCap, &error)) << c.reply.substr(0, 80);
    // Only a fragment is matched, so the wording can change as long as it still names the field or
    // the reason.
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_TRUE(s.hasAdOnDialogEvent) << "a refused reply changes nothing: " << c.reply.substr(0, 80);
    EXPECT_EQ(s.activeGameSetup, "default");
  }
}

TEST(RemoteConfig, OnlyGameSwitchesArePublished) {
  // Where the game fetches from, what it sends and where it writes must not
  // be changeable from outside.
  const auto defaults = RemoteConfig::Defaults(PelnoFrameworkSettings{});
  for (const char* field : {"remoteConfigUrl", "remote_config_url", "remoteConfigApiKey", "dataFolder", "data_folder",
                            "adBackend", "ad_backend", "app_version"})
    EXPECT_FALSE(defaults.contains(field)) << field;
  // Naming such a field is not an error: the reply is accepted and the key ignored, like any
  // unknown one.
  PelnoFrameworkSettings s;
  ASSERT_TRUE(RemoteConfig::Apply(s, R"({"remoteConfigUrl": "http://elsewhere", "dataFolder": "/"})", kCap));
  EXPECT_TRUE(s.remoteConfigUrl.empty());
  EXPECT_TRUE(s.dataFolder.empty());
}

TEST(RemoteConfig, DefaultsReadBackAsTheSameSettings) {
  PelnoFrameworkSettings changed;
  changed.hasAdOnStepComplete = false;
  changed.visibleUpgradeCount = 7;
  changed.disabledPlacements = {"result_interstitial"};
  const std::string reply = RemoteConfig::Defaults(changed).dump();
  PelnoFrameworkSettings s;
  // The cap equals the reply's exact length, so this also pins that a reply at the limit is
  // accepted and only a longer one is refused.
  ASSERT_TRUE(RemoteConfig::Apply(s, reply, reply.size()));
  // Comparing the exports covers every published field, including those this test never changed.
  EXPECT_EQ(RemoteConfig::Defaults(s), RemoteConfig::Defaults(changed));
}

} // namespace
