/*
 * Runs start-up as a chain of coroutines on one surviving component. OnCreate installs the
 * settings, OnStart launches CRStartUp, and that routine waits on remoteDone_ before it checks the
 * version, starts the ads, settles consent and loads the first scene. A kept reply, a fetch and a
 * timer compete to set remoteDone_; the first one wins and later ones change nothing. Settings are
 * therefore fixed by remote configuration before the rest of start-up reads them.
 */
#include "game/publisher/PelnoFrameworkHandler.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/model/RenderWorld.h"
#include "game/publisher/PelnoAdBackend.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/RemoteConfig.h"
#include "game/publisher/RemoteConfigCache.h"
#include "game/publisher/VersionUtils.h"

namespace game {

ENG_REFLECT(PelnoFrameworkHandler, eng::Component) { f("settings", &PelnoFrameworkHandler::settings); }

namespace {

constexpr const char* kTag = "Startup";
eng::Ref<PelnoFrameworkHandler> instance;

std::size_t MaxReplyBytes() {
  // A sane cap whatever the settings say: 1 byte .. 16 MiB.
  const int authored = PelnoFramework::Settings().remoteConfigMaxBytes;
  // Clamping before the cast keeps a negative setting from becoming a huge unsigned size: -1 gives
  // 1, 65536 passes unchanged, and 20000000 gives 16777216.
  return static_cast<std::size_t>(std::clamp(authored, 1, 16 << 20));
}

// Held by the engine, not the handler, so the choice can be made before a handler exists.
// CRCompletionTimer reads it once when it begins; a later change does not affect a running timer.
struct StartUpClock {
  explicit StartUpClock(eng::Engine&) {}
  bool wallClock = false;
};

bool AllScenesLoaded() {
  auto& scenes = eng::Engine::Current().scenes();
  for (int i = 0; i < scenes.sceneCount(); ++i)
    if (!scenes.GetSceneAt(i)->isLoaded()) return false;
  return true;
}

} // namespace

PelnoFrameworkHandler* PelnoFrameworkHandler::Instance() { return instance.Get(); }

void PelnoFrameworkHandler::TimeStartUpByWallClock(bool wallClock) {
  eng::Engine::Current().Module<StartUpClock>().wallClock = wallClock;
}

void PelnoFrameworkHandler::OnCreate() {
  if (instance && instance.Get() != this) {
    eng::Log::Warning(std::string("Another instance of ") + kTypeName + " is already exist! Destroying self...");
    // The flag keeps OnStart, OnUpdate and OnApplicationPause from acting for this copy if they
    // still run after the destroy request.
    duplicate_ = true;
    eng::Destroy(this);
    return;
  }
  instance = this;
  // A clone is installed because ApplyReply writes into the live settings, and the shared asset
  // must stay as shipped. This comes before the next two steps, which read the log level and back
  // end from it; neither is a remote field, so once is enough.
  if (settings) PelnoFramework::SetSettings(settings->CloneAs<PelnoFrameworkSettings>());
  PelnoLog::SetLevel(PelnoFramework::Settings().LogLevel);
  PelnoFramework::UseBackendFromSettings();
}

void PelnoFrameworkHandler::OnStart() {
  if (duplicate_) return;
  if (object().parent() == nullptr) eng::Engine::Current().scenes().DontDestroyOnLoad(&object());
  StartRoutine(CRStartUp());
}

void PelnoFrameworkHandler::OnUpdate() {
  if (!duplicate_) PelnoFramework::Tick(eng::Time::unscaledDeltaTime());
}

void PelnoFrameworkHandler::OnDestroy() {
  fetch_.reset(); // cancels and joins the worker
  // A duplicate being destroyed must not clear the reference to the handler that is really
  // running.
  if (instance.Get() == this) instance = nullptr;
}

void PelnoFrameworkHandler::OnApplicationPause(bool paused) {
  if (!duplicate_) PelnoFramework::HandleApplicationPause(paused);
}

eng::Routine PelnoFrameworkHandler::CRStartUp() {
  StartRemoteConfig();
  co_await eng::WaitUntil([this] { return remoteDone_; });
  PelnoFramework::ReportLoadingProgress(0.2f);

  const auto& s = PelnoFramework::Settings();
  // With latestAppVersion "1.2.0" and appVersion "1.0.0" start-up ends here, before ads are
  // initialised or consent is asked; with the default "0.0.0" it goes on.
  if (VersionUtils::CompareVersions(s.latestAppVersion, s.appVersion) > 0) {
    PelnoLog::Warning(kTag,
                      "Version " + s.appVersion + " is older than " + s.latestAppVersion +
                          "; the update pop-up is shown and the game does not start");
    updateRequired_ = true;
    PelnoFramework::OnUpdateRequired().Raise(s.latestAppVersion);
    co_return;
  }
  PelnoLog::Debug(kTag, "Tracking permission: this platform has no such prompt");
  PelnoFramework::ReportLoadingProgress(0.1f);
  PelnoFramework::AdBackend().Initialize();
  PelnoFramework::ReportLoadingProgress(0.1f);
  co_await CRConsent();
  co_await CRLoadFirstScene();
}

// ---- Remote configuration --------------------------------------------------------

void PelnoFrameworkHandler::StartRemoteConfig() {
  // Comes before the early returns below, so the first run is recorded even when no configuration
  // is fetched.
  RecordFirstRun();
  const auto& s = PelnoFramework::Settings();
  PelnoLog::Debug("RemoteConfig", "Defaults: " + RemoteConfig::Defaults(s).dump());
  if (s.remoteConfigUrl.empty()) {
    PelnoLog::Debug("RemoteConfig", "No remote configuration address; the built-in defaults apply");
    remoteDone_ = true;
    return;
  }
  if (!RemoteConfigFetch::IsFetchableUrl(s.remoteConfigUrl)) {
    PelnoLog::Error("RemoteConfig", "The remote configuration address is not http(s); the built-in defaults apply");
    remoteDone_ = true;
    return;
  }
  timer_ = StartRoutine(CRCompletionTimer(s.remoteConfigTimeoutSeconds));
  const std::string folder = PelnoFramework::DataFolder();
  // The period is passed in seconds: 3 hours become 10800. A kept reply that ApplyReply refuses
  // falls through to a fresh fetch, while one that applies counts as byFetch.
  if (auto kept = RemoteConfigCache::Load(folder, s.remoteConfigCacheHours * 3600.0, RemoteConfigCache::Now())) {
    if (ApplyReply(*kept)) {
      PelnoLog::Debug("RemoteConfig", "Using the kept configuration");
      CompleteRemoteConfig(true);
      return;
    }
  }
  // The worker has its own, longer limit: with the defaults start-up moves on after 4 seconds,
  // while the request may run until 10.
  fetch_ = std::make_unique<RemoteConfigFetch>(
      RemoteConfigFetch::Request{s.remoteConfigUrl, s.remoteConfigApiKeyHeader, s.remoteConfigApiKey, MaxReplyBytes(),
                                 static_cast<double>(s.remoteConfigNetworkTimeoutSeconds)});
  StartRoutine(CRAwaitFetch());
}

eng::Routine PelnoFrameworkHandler::CRCompletionTimer(float seconds) {
  if (eng::Engine::Current().Module<StartUpClock>().wallClock) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    co_await eng::WaitUntil([end] { return std::chrono::steady_clock::now() >= end; });
  } else {
    co_await eng::WaitSecondsRealtime(seconds);
  }
  CompleteRemoteConfig(false);
}

eng::Routine PelnoFrameworkHandler::CRAwaitFetch() {
  co_await eng::WaitUntil([this] { return fetch_->IsDone(); });
  const RemoteConfigFetch::Reply reply = fetch_->TakeReply();
  fetch_.reset();
  if (!reply.ok) {
    PelnoLog::Error("RemoteConfig", "Fetch failed: " + reply.error);
    CompleteWithDefaults();
    co_return;
  }
  // A reply that arrives after the timer is neither applied nor cached, so the settings do not
  // change under a game that has already started.
  if (remoteDone_) {
    CompleteRemoteConfig(true); // logs that the game already started; changes nothing
    co_return;
  }
  if (!ApplyReply(reply.body)) {
    CompleteWithDefaults();
    co_return;
  }
  // Saved only after it was applied, so a refused reply is not kept for the next start.
  RemoteConfigCache::Save(PelnoFramework::DataFolder(), reply.body, RemoteConfigCache::Now());
  CompleteRemoteConfig(true);
}

bool PelnoFrameworkHandler::ApplyReply(const std::string& reply) {
  std::string error;
  if (!RemoteConfig::Apply(PelnoFramework::MutableSettings(), reply, MaxReplyBytes(), &error)) {
    PelnoLog::Error("RemoteConfig", "Ignoring the remote configuration: " + error);
    return false;
  }
  PelnoLog::Debug("RemoteConfig", "Remote configuration applied");
  return true;
}

// The timer is not stopped when a reply wins, so it still arrives here later; the remoteDone_
// check reduces that second call to a log line.
void PelnoFrameworkHandler::CompleteRemoteConfig(bool byFetch) {
  if (remoteDone_) {
    PelnoLog::Debug("RemoteConfig",
                    byFetch ? "Completed by Fetch but Game is already started!"
                            : "Completed by Timeout but Game is already fetched!");
    return;
  }
  remoteDone_ = true;
  byFetch_ = byFetch;
  PelnoLog::Debug("RemoteConfig", byFetch ? "Completed by Fetch" : "Completed by Timeout");
}

void PelnoFrameworkHandler::CompleteWithDefaults() {
  if (remoteDone_) return; // the timer came first and said so
  // Otherwise the timer would later log that the game was already fetched, though no configuration
  // was.
  StopRoutine(timer_);
  remoteDone_ = true;
  byFetch_ = false;
  PelnoLog::Debug("RemoteConfig", "Completed with the defaults: the fetch brought nothing usable");
}

void PelnoFrameworkHandler::RecordFirstRun() {
  const std::string folder = PelnoFramework::DataFolder();
  // A readable timestamp is never overwritten. A missing or unreadable file yields empty text from
  // FirstRunTimestamp, so it is written anew.
  if (folder.empty() || !FirstRunTimestamp().empty()) return;
  std::ofstream out(folder + "/" + kFirstRunFile, std::ios::trunc);
  out << nlohmann::json{{"firstRunTimestamp", std::to_string(RemoteConfigCache::Now())}}.dump() << '\n';
  if (!out) PelnoLog::Error(kTag, "Could not record the first run");
}

std::string PelnoFrameworkHandler::FirstRunTimestamp() {
  const std::string folder = PelnoFramework::DataFolder();
  if (folder.empty()) return {};
  std::ifstream in(folder + "/" + kFirstRunFile);
  if (!in) return {};
  // With exceptions turned off, malformed text gives a discarded value, which fails the is_object
  // test and returns empty text.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("firstRunTimestamp") || !json["firstRunTimestamp"].is_string()) return {};
  return json["firstRunTimestamp"].get<std::string>();
}

// ---- Consent and hand-over ---------------------------------------------------------

eng::Routine PelnoFrameworkHandler::CRConsent() {
  if (!PelnoFramework::HasConsentAnswer()) {
    // With no listener nobody could answer, and the wait below would hold start-up forever.
    // consentDone_ thus means that the step is over, not that the player agreed.
    if (PelnoFramework::OnConsentRequested().Empty()) {
      PelnoLog::Warning("Consent", "No consent prompt is hooked; analytics stay off for this run");
    } else {
      PelnoFramework::OnConsentRequested().Raise();
      co_await eng::WaitUntil([] { return PelnoFramework::HasConsentAnswer(); });
    }
  }
  consentDone_ = true;
}

eng::Routine PelnoFrameworkHandler::CRLoadFirstScene() {
  // The loading screen stays while the renderer readies its programs, so
  // the first room draws without a pause.
  co_await eng::WaitUntil([] { return !eng::Engine::Current().Module<eng::RenderWorld>().warmingUp; });
  auto& scenes = eng::Engine::Current().scenes();
  // A copy, because the name is needed again after the wait, by when the settings object may have
  // been replaced.
  const std::string next = PelnoFramework::Settings().SceneToLoadOnReady;
  auto operation = scenes.LoadSceneAsync(next);
  PelnoFramework::ReportSceneLoading(operation);
  co_await operation;
  // On failure the boot scene stays loaded and ready_ stays false.
  if (operation->failed()) {
    PelnoLog::Error(kTag, "Could not load the first scene '" + next + "'");
    co_return;
  }
  for (int i = 0; i < kFramesAfterLoad; ++i) co_await eng::NextFrame();
  co_await eng::WaitUntil(AllScenesLoaded);
  // The boot scene may be absent, so the unload is asked for only when it is found.
  if (scenes.GetScene(kBootSceneName)) scenes.UnloadSceneAsync(kBootSceneName);
  ready_ = true;
  PelnoLog::Debug(kTag, "The game has started");
}

} // namespace game
