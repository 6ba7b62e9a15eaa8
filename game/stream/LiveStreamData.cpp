/*
 * Clamps the two rates and stores the watcher count before raising its event, so a handler reading
 * it back gets the new value.
 */
#include "game/stream/LiveStreamData.h"

#include <algorithm>

namespace game {

void LiveStreamData::SetHappinessValue(float value) { _happinessValue = std::clamp(value, 0.0f, 1.0f); }
void LiveStreamData::SetWatcherPleasure(float value) { _watcherPleasure = std::clamp(value, 0.0f, 1.0f); }

void LiveStreamData::SetWatcherCount(double value) {
  if (value == _watcherCount) return;
  _watcherCount = value;
  OnWatcherCountChanged.Raise(value);
}

} // namespace game
