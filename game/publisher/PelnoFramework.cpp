/*
 * Holds the publisher layer's settings, ad back end, consent answer and events in one engine
 * module, which the static functions reach through State(). Ad requests pass the placement checks
 * first and then go to the back end, with the callback wrapped so it fires at most once. Settings
 * and the back end are made on first use when none was given. Consent is kept in memory next to
 * the name of the folder it belongs to, and is looked up again only when DataFolder() changes.
 */
#include "game/publisher/PelnoFramework.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/publisher/DesktopAdBackend.h"
#include "game/publisher/PelnoAnalytics.h"
#include "game/publisher/SimulatedAdBackend.h"

namespace game {

namespace {

constexpr const char* kConsentFile = "pelno_consent.json";

// The layer's state for one run: an engine module, so it starts fresh with
// every engine and dies with it.
struct FrameworkState {
  explicit FrameworkState(eng::Engine&) {}

  std::shared_ptr<PelnoFrameworkSettings> settings;
  std::shared_ptr<PelnoAdBackend> backend;
  // Three states: HasConsentAnswer tells no answer from a refusal, while HasConsent treats both as
  // no.
  std::optional<bool> consent;              // the player's answer, once known
  // Unset means never looked; an empty string means the look-up was done with no data folder.
  std::optional<std::string> consentFolder; // the data folder `consent` belongs to, once looked for
  bool bannerLoaded = false;
  float bannerHeight = 0;

  eng::Event<bool> onRewardedAvailabilityChanged;
  eng::Event<bool> onInterstitialAvailabilityChanged;
  eng::Event<float> onBannerLoaded;
  eng::Event<> onBannerFailed;
  eng::Event<> onApplicationPaused;
  eng::Event<> onApplicationResumed;
  eng::Event<std::shared_ptr<eng::LoadOperation>> onSceneLoading;
  eng::Event<float> onLoadingProgress;
  eng::Event<std::string> onUpdateRequired;
  eng::Event<> onConsentRequested;
};

// Needs a current engine, and references taken from the result must not outlive it.
FrameworkState& State() { return eng::Engine::Current().Module<FrameworkState>(); }

// The program's per-user folder: set once from the command line, like the save's.
std::string& AppDataFolder() {
  // Kept apart from FrameworkState, so it can be set before an engine exists and outlasts each
  // one.
  static std::string folder;
  return folder;
}

std::string ConsentPath() {
  const std::string folder = PelnoFramework::DataFolder();
  return folder.empty() ? std::string() : folder + "/" + kConsentFile;
}

// The kept answer, read once per data folder; an unreadable file counts as no answer.
void LoadConsent() {
  auto& s = State();
  const std::string folder = PelnoFramework::DataFolder();
  if (s.consentFolder == folder) return;
  // Marked before reading, so a missing or broken file is not tried again on every query. The
  // reset keeps an answer from one folder from counting in another.
  s.consentFolder = folder;
  s.consent.reset();
  const std::string path = ConsentPath();
  if (path.empty()) return;
  std::ifstream in(path);
  if (!in) return;
  // With exceptions off, bad text gives a discarded value, which fails is_object() below.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_object() && json.contains("agreed") && json["agreed"].is_boolean())
    s.consent = json["agreed"].get<bool>();
  else PelnoLog::Error("Consent", "Ignoring an unreadable " + path);
}

void SaveConsent(bool agreed) {
  const std::string path = ConsentPath();
  // Without a folder the answer lasts only in memory.
  if (path.empty()) return;
  std::ofstream out(path, std::ios::trunc);
  out << nlohmann::json{{"agreed", agreed}}.dump() << '\n';
  if (!out) PelnoLog::Error("Consent", "Could not write " + path);
}

// Wraps a one-shot callback so it runs at most once, whatever the back end does.
template <class... A> std::function<void(A...)> Once(std::function<void(A...)> callback) {
  // Copies of the returned function share this slot, so a call through one uses up the rest.
  auto slot = std::make_shared<std::function<void(A...)>>(std::move(callback));
  return [slot](A... args) {
    // Emptied before the call, so a callback that sets itself off again finds nothing to run. A
    // null callback is simply skipped.
    auto fn = std::exchange(*slot, nullptr);
    if (fn) fn(args...);
  };
}

bool PlacementDisabled(const std::string& placement) {
  const auto& list = PelnoFramework::Settings().disabledPlacements;
  return std::find(list.begin(), list.end(), placement) != list.end();
}

using Switch = bool PelnoFrameworkSettings::*;
struct PlacementSwitch {
  const char* placement;
  Switch on;
};
// Each row pairs a placement with the settings field that controls it, as a member pointer, so the
// table works on whichever settings are current.
constexpr PlacementSwitch kSwitches[] = {
    {"dialog_interstitial", &PelnoFrameworkSettings::hasAdOnDialogEvent},
    {"action_interstitial", &PelnoFrameworkSettings::hasAdOnActionEvent},
    {"result_interstitial", &PelnoFrameworkSettings::hasAdOnResultEvent},
    {"answer_interstitial", &PelnoFrameworkSettings::hasAdOnAnswerButton},
    {"gamescenereloaded_interstitial", &PelnoFrameworkSettings::hasAdOnGameSceneReload},
    {"stepcompleted_interstitial", &PelnoFrameworkSettings::hasAdOnStepComplete},
    {"minigamecompleted_interstitial", &PelnoFrameworkSettings::hasAdOnMiniGameComplete},
    {"levelcompleted_interstitial", &PelnoFrameworkSettings::hasAdOnLevelComplete},
};

} // namespace

bool PelnoFramework::IsInterstitialSwitchedOn(const std::string& placement) {
  for (const auto& s : kSwitches)
    if (placement == s.placement) return Settings().*s.on;
  // A placement outside the table has no switch of its own; in ShowInterstitial only
  // disabledPlacements can still turn it off.
  return true;
}

const PelnoFrameworkSettings& PelnoFramework::Settings() { return MutableSettings(); }

PelnoFrameworkSettings& PelnoFramework::MutableSettings() {
  auto& s = State().settings;
  if (!s) s = std::make_shared<PelnoFrameworkSettings>();
  return *s;
}

// Null brings back default settings at the next read. References got from Settings() earlier may
// dangle afterwards.
void PelnoFramework::SetSettings(std::shared_ptr<PelnoFrameworkSettings> settings) {
  State().settings = std::move(settings);
}

void PelnoFramework::UseBackendFromSettings() {
  const std::string& name = Settings().adBackend;
  if (name == "Simulated") {
    SetAdBackend(std::make_shared<SimulatedAdBackend>());
    return;
  }
  if (name != "Desktop") PelnoLog::Error("Ads", "Unknown ad back end '" + name + "'; using Desktop");
  SetAdBackend(std::make_shared<DesktopAdBackend>());
}

// Only installs the back end; Initialize is not called here.
void PelnoFramework::SetAdBackend(std::shared_ptr<PelnoAdBackend> backend) { State().backend = std::move(backend); }

PelnoAdBackend& PelnoFramework::AdBackend() {
  auto& b = State().backend;
  if (!b) b = std::make_shared<DesktopAdBackend>();
  return *b;
}

// With no back end yet there is nothing to advance, and none is made.
void PelnoFramework::Tick(float unscaledDelta) {
  auto backend = State().backend; // may be replaced during the tick
  if (backend) backend->Tick(unscaledDelta);
}

void PelnoFramework::ShowInterstitial(const std::string& placement, std::function<void()> onComplete) {
  // Wrapped before the checks, so a null onComplete does no harm on the switched-off path either.
  auto done = Once(std::move(onComplete));
  if (!IsInterstitialSwitchedOn(placement) || PlacementDisabled(placement)) {
    PelnoLog::Debug("Ads", placement + " is switched off");
    done();
    return;
  }
  PelnoLog::Debug("Ads", "ShowInterstitial: " + placement);
  AdBackend();                    // makes the default back end when none is installed
  auto backend = State().backend; // kept alive while it shows
  backend->ShowInterstitial(placement, done);
}

void PelnoFramework::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete) {
  auto done = Once(std::move(onComplete));
  if (PlacementDisabled(placement) || !HasRewardedVideo()) {
    PelnoLog::Debug("Ads", "No rewarded video for " + placement);
    done(false);
    return;
  }
  PelnoLog::Debug("Ads", "ShowRewardedVideo: " + placement);
  // Already set by now: HasRewardedVideo() above went through AdBackend(), which makes one if
  // needed. The copy keeps it alive if it is replaced during the call.
  auto backend = State().backend;
  backend->ShowRewardedVideo(placement, done);
}

bool PelnoFramework::HasRewardedVideo() { return AdBackend().HasRewardedVideo(); }

void PelnoFramework::OnGameStarted(int storyIndex, const std::string& storyId, const std::string& status) {
  PelnoLog::Debug("Game", "OnGameStarted " + std::to_string(storyIndex) + " " + storyId);
  PelnoAnalytics::Record("game_started", {{"index", storyIndex}, {"id", storyId}, {"status", status}});
}

void PelnoFramework::OnGamePlayed(int storyIndex, const std::string& storyId, bool success, const std::string& status,
                                  bool mayShowAd) {
  PelnoLog::Debug("Game", "OnGamePlayed " + std::to_string(storyIndex) + " " + storyId + (success ? " won" : " lost"));
  AdBackend().OnGamePlayed(mayShowAd);
  PelnoAnalytics::Record("game_played",
                         {{"index", storyIndex}, {"id", storyId}, {"success", success}, {"status", status}});
}

void PelnoFramework::TrackEvent(const std::string& eventName, const Parameters& parameters) {
  // Record's result is dropped, so without consent the event is lost quietly.
  PelnoAnalytics::Record(eventName, nlohmann::json(parameters));
}

bool PelnoFramework::IsBannerLoaded() { return State().bannerLoaded; }
float PelnoFramework::BannerHeight() { return State().bannerHeight; }

eng::Event<bool>& PelnoFramework::OnRewardedAvailabilityChanged() { return State().onRewardedAvailabilityChanged; }
eng::Event<bool>& PelnoFramework::OnInterstitialAvailabilityChanged() {
  return State().onInterstitialAvailabilityChanged;
}
eng::Event<float>& PelnoFramework::OnBannerLoaded() { return State().onBannerLoaded; }
eng::Event<>& PelnoFramework::OnBannerFailed() { return State().onBannerFailed; }
eng::Event<>& PelnoFramework::OnApplicationPaused() { return State().onApplicationPaused; }
eng::Event<>& PelnoFramework::OnApplicationResumed() { return State().onApplicationResumed; }
eng::Event<std::shared_ptr<eng::LoadOperation>>& PelnoFramework::OnSceneLoading() { return State().onSceneLoading; }
eng::Event<float>& PelnoFramework::OnLoadingProgress() { return State().onLoadingProgress; }
eng::Event<std::string>& PelnoFramework::OnUpdateRequired() { return State().onUpdateRequired; }
eng::Event<>& PelnoFramework::OnConsentRequested() { return State().onConsentRequested; }

void PelnoFramework::ReportSceneLoading(std::shared_ptr<eng::LoadOperation> operation) {
  if (operation) OnSceneLoading().Raise(std::move(operation));
}

void PelnoFramework::ReportLoadingProgress(float progress) { OnLoadingProgress().Raise(progress); }

void PelnoFramework::HandleApplicationPause(bool paused) {
  if (paused) OnApplicationPaused().Raise();
  else OnApplicationResumed().Raise();
}

void PelnoFramework::RaiseBannerLoaded(float height) {
  // State comes before the event, so a listener that asks IsBannerLoaded() or BannerHeight() gets
  // the new values.
  State().bannerLoaded = true;
  State().bannerHeight = height;
  OnBannerLoaded().Raise(height);
}

void PelnoFramework::RaiseBannerFailed() {
  // The height is left as it was, so check IsBannerLoaded() before relying on BannerHeight().
  State().bannerLoaded = false;
  OnBannerFailed().Raise();
}

void PelnoFramework::SetDataFolder(std::string folder) { AppDataFolder() = std::move(folder); }

std::string PelnoFramework::DataFolder() {
  // A folder in the settings wins over the one given to SetDataFolder, and changing it makes the
  // next consent query read again.
  const std::string& overridden = Settings().dataFolder;
  return overridden.empty() ? AppDataFolder() : overridden;
}

void PelnoFramework::AnswerConsent(bool agreed) {
  State().consent = agreed;
  // If the folder had not been looked up yet, the next query would otherwise reset this answer and
  // read the file, which may be missing if saving failed.
  State().consentFolder = DataFolder();
  SaveConsent(agreed);
  PelnoLog::Debug("Consent", agreed ? "The player agreed to analytics" : "The player declined analytics");
}

bool PelnoFramework::HasConsentAnswer() {
  LoadConsent();
  return State().consent.has_value();
}

bool PelnoFramework::HasConsent() {
  LoadConsent();
  return State().consent.value_or(false);
}

} // namespace game
