#pragma once
// The start-up gate of the boot scene "PelnoMainScene". One instance exists:
// a second copy logs and destroys itself. The handler survives scene
// changes, forwards pause and resume to the facade and advances the ad back
// end each frame.
//
// The gate, in order:
//   1. Created: install the settings asset and the ad back end, set the log level.
//   2. First active: start remote configuration. Without an address the
//      built-in defaults apply at once; otherwise a kept reply younger than
//      the cache period or a fetch races the completion timer (real seconds,
//      advanced by the frame loop, so tests step frames rather than wait;
//      with TimeStartUpByWallClock, as headless runs whose frames race
//      ahead of the clock, by the wall clock). A fetch that fails or
//      brings a reply that is refused completes start-up at once with the
//      defaults: nothing better can come before the timer.
//   3. Remote configuration done: progress 0.2; a build older than
//      latestAppVersion raises OnUpdateRequired and stops for good; then the
//      tracking-permission step and ad start-up (progress 0.1 each) and the
//      consent step.
//   4. Once the renderer has readied its programs (RenderWorld::warmingUp),
//      load SceneToLoadOnReady additively, wait until it has loaded, 10 more
//      frames, and until every open scene has loaded; unload the boot scene.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/publisher/PelnoFrameworkSettings.h"
#include "game/publisher/RemoteConfigFetch.h"

namespace game {

class PelnoFrameworkHandler : public eng::Component {
public:
  ENG_TYPE(PelnoFrameworkHandler)
  static constexpr const char* kBootSceneName = "PelnoMainScene";
  static constexpr const char* kFirstRunFile = "pelno_first_run.json";
  static constexpr int kFramesAfterLoad = 10; ///< Frames between the first scene's load and the unload. [frames]

  eng::AssetRef<PelnoFrameworkSettings> settings; ///< The shipped settings; none = built-in defaults.

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  bool remoteConfigDone() const { return remoteDone_; }
  bool completedByFetch() const { return remoteDone_ && byFetch_; }
  bool updateRequired() const { return updateRequired_; }
  bool consentDone() const { return consentDone_; }
  bool ready() const { return ready_; } // the first scene is up and the boot scene unloaded
  // The fetch in flight, if any (tests wait on it with WaitDone).
  RemoteConfigFetch* pendingFetch() const { return fetch_.get(); }

  static PelnoFrameworkHandler* Instance();
  // The completion timer of this engine's start-up counts wall-clock seconds.
  static void TimeStartUpByWallClock(bool wallClock);
  // The first-run second since 1970, as text; empty before the first start.
  static std::string FirstRunTimestamp();

private:
  eng::Routine CRStartUp();
  eng::Routine CRAwaitFetch();
  eng::Routine CRCompletionTimer(float seconds);
  eng::Routine CRConsent();
  eng::Routine CRLoadFirstScene();

  void StartRemoteConfig();
  bool ApplyReply(const std::string& reply);
  void CompleteRemoteConfig(bool byFetch);
  void CompleteWithDefaults(); // the fetch failed: the timer has nothing left to wait for
  static void RecordFirstRun();

  std::unique_ptr<RemoteConfigFetch> fetch_;
  eng::RoutineHandle timer_;
  bool duplicate_ = false;
  bool remoteDone_ = false, byFetch_ = false;
  bool updateRequired_ = false, consentDone_ = false, ready_ = false;
};

} // namespace game
