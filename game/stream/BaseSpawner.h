#pragma once
// The shared pacing of everything that pops up on a live stream: chat
// comments, emojis and gift notices.
//
// After StartSpawn exactly one spawn cycle runs (starting again replaces it): it waits until somebody
// watches, waits a pause, spawns once and starts the next cycle with a fresh
// pause. The more watchers, the shorter the pause: every `eachCount`
// watchers (or part of it) take `increaseRate` seconds off the pause drawn
// from [startMin, startMax]. A boost divides the pause by its rate for a
// while. Whatever the numbers, a pause lies in [0.8, 20] seconds of scaled
// game time, so the speed-up button speeds spawning up too.
//
// Init subscribes to the live stream's boost signal (once, however often it
// is called); disabling the spawner unsubscribes and stops its routines.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class LSService;

class BaseSpawner : public eng::Component {
public:
  ENG_TYPE(BaseSpawner)
  static constexpr float kMinPause = 0.8f; ///< shortest pause, seconds
  static constexpr float kMaxPause = 20;   ///< longest pause, seconds

  float startMin = 3;        ///< shortest pause with no watchers, seconds [>= 0]
  float startMax = 5;        ///< longest pause with no watchers, seconds [>= startMin]
  double eachCount = 100;    ///< watchers per step of speed-up [> 0]
  float increaseRate = 0.5f; ///< pause taken off per step, seconds [>= 0]

  virtual void Init();
  // One item of the stream: a pleasure item chosen by `value` when
  // `watcherPleasure`, otherwise a happiness item chosen by `value` (0..1).
  virtual void Spawn(bool watcherPleasure, float value) = 0;
  virtual void ScaleUp() {}
  virtual void ScaleDown() {}

  void StartSpawn();
  // The pause before the next spawn, seconds in [0.8, 20].
  float CalculateSpawnRate();
  // Draws the kind of the next item and spawns it.
  void FireEvents();
  void BoostSpawner(float duration, float boostRate);

  bool IsBoosted() const { return isBoosted; }
  float IncreaseValue() const { return increaseValue; }
  LSService* Service() const { return lsService.Get(); }

protected:
  void OnDisable() override;

  float increaseValue = 0;
  eng::Ref<LSService> lsService;
  double tmpHolder = 0;
  float boostRate = 1;
  bool isBoosted = false;

private:
  eng::Routine CRSpawn(float pause);
  eng::Routine CRBoost(float duration);
  void StepsFor(double ratio);

  eng::RoutineHandle cycle_;
  eng::ScopedConnection boostConnection_;
  bool warnedEachCount_ = false;
};

} // namespace game
