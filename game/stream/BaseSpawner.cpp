#include "game/stream/BaseSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Pelno.h"
#include "game/stream/LSService.h"

namespace game {

ENG_REFLECT(BaseSpawner, eng::Component) {
  f("startMin", &BaseSpawner::startMin)("startMax", &BaseSpawner::startMax)("eachCount", &BaseSpawner::eachCount)(
      "increaseRate", &BaseSpawner::increaseRate);
}

namespace {
// Past this many steps the reduction no longer changes anything but costs time.
constexpr double kMaxSteps = 1e6;
} // namespace

void BaseSpawner::Init() {
  lsService = Pelno::GetService<LSService>();
  boostConnection_ = {};
  if (!lsService) return;
  boostConnection_ =
      lsService->OnBoostSpawner.Subscribe([this](float duration, float rate) { BoostSpawner(duration, rate); });
}

void BaseSpawner::OnDisable() {
  boostConnection_ = {};
  StopAllRoutines();
}

void BaseSpawner::StartSpawn() {
  if (!lsService) {
    eng::Log::Warning(std::string(name()) + ": spawner started before Init; nothing spawns");
    return;
  }
  cycle_.Stop(); // a second start replaces the cycle, as a boost does
  cycle_ = StartRoutine(CRSpawn(CalculateSpawnRate()));
}

// Each turn is one spawn; the next pause is computed when the turn ends.
eng::Routine BaseSpawner::CRSpawn(float pause) {
  for (;;) {
    co_await eng::WaitUntil([this] { return lsService && lsService->GetLiveStreamData().watcherCount() > 0; });
    co_await eng::WaitSeconds(pause);
    FireEvents();
    pause = CalculateSpawnRate();
  }
}

// One `increaseRate` per whole or started step of `eachCount` watchers,
// summed in 32-bit float as the authored numbers expect. The sum stops early
// once the pause would be below the clamp whatever is drawn.
void BaseSpawner::StepsFor(double ratio) {
  increaseValue = 0;
  if (ratio <= 0) return;
  const double steps = std::min(std::ceil(ratio), kMaxSteps);
  const float enough = std::max(startMin, startMax);
  for (double i = 0; i < steps && increaseValue <= enough; ++i) increaseValue += increaseRate;
}

float BaseSpawner::CalculateSpawnRate() {
  const double watchers = lsService ? lsService->GetLiveStreamData().watcherCount() : 0;
  if (!(eachCount > 0) && !warnedEachCount_) {
    eng::Log::Warning(std::string(name()) + ": eachCount must be above 0; watchers do not shorten the pause");
    warnedEachCount_ = true;
  }
  const double ratio = eachCount > 0 ? watchers / eachCount : 0;
  if (ratio != tmpHolder) {
    StepsFor(ratio);
    tmpHolder = ratio;
  }
  float pause = eng::Random::Range(startMin - increaseValue, startMax - increaseValue);
  if (isBoosted && boostRate > 0) pause /= boostRate;
  return std::clamp(pause, kMinPause, kMaxPause);
}

void BaseSpawner::FireEvents() {
  if (!lsService) return;
  const LiveStreamData& data = lsService->GetLiveStreamData();
  const float pleasure = data.watcherPleasure();
  if (eng::Random::Value() < pleasure) Spawn(true, pleasure);
  else Spawn(false, data.happinessValue());
}

void BaseSpawner::BoostSpawner(float duration, float rate) {
  boostRate = rate;
  if (!(rate > 0)) eng::Log::Warning(std::string(name()) + ": boost rate must be above 0; pauses stay unboosted");
  StopAllRoutines();
  StartRoutine(CRBoost(duration));
}

eng::Routine BaseSpawner::CRBoost(float duration) {
  isBoosted = true;
  ScaleUp();
  StartSpawn();
  co_await eng::WaitSeconds(duration);
  ScaleDown();
  isBoosted = false;
}

} // namespace game
