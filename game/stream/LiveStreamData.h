#pragma once
// The stream's three numbers. Happiness and watcher pleasure always lie in
// 0..1 (setting clamps); the watcher count is neither rounded nor clamped,
// and OnWatcherCountChanged is raised after every change of it (setting the
// current value again changes nothing and raises nothing).
#include "engine/core/Event.h"

namespace game {

class LiveStreamData {
public:
  eng::Event<double> OnWatcherCountChanged; ///< the new watcher count

  float happinessValue() const { return _happinessValue; }
  void SetHappinessValue(float value);
  float watcherPleasure() const { return _watcherPleasure; }
  void SetWatcherPleasure(float value);
  double watcherCount() const { return _watcherCount; }
  void SetWatcherCount(double value);

private:
  float _happinessValue = 0;  ///< audience happiness [0..1]
  float _watcherPleasure = 0; ///< watchers' pleasure [0..1]
  double _watcherCount = 0;   ///< live watchers [>= 0 in practice; not clamped]
};

} // namespace game
