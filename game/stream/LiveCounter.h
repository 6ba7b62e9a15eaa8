#pragma once
// The live watcher counter of the game-play menu. While the menu shows it
// follows the stream's watcher count: each change pulses the number (up to
// 1.2 and back, tinted `increaseColor` or `decreaseColor` on the way) and
// counts the shown value to the new one in 0.4 s. A change to the value
// already shown does nothing. Each appearance starts the watcher build-up.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace game {

class LSService;

// The counter's own idle loop: a scale yoyo played while the menu shows.
struct CounterLoop {
  float scale = 1.06f;   ///< scale at the top of the loop [> 0]
  float duration = 0.6f; ///< seconds one way [> 0]
  static void Reflect(eng::Fields<CounterLoop>& f);
};

class LiveCounter : public eng::Component {
public:
  ENG_TYPE(LiveCounter)
  static constexpr float kCountDuration = 0.4f; ///< seconds

  CounterLoop tweenAnimation;
  eng::Ref<eng::Text> watcherCount;
  eng::Color increaseColor{0.3f, 1, 0.4f, 1};
  eng::Color decreaseColor{1, 0.3f, 0.3f, 1};

  void OnAppear();
  void OnDisappear();
  void ChangeWatcherCount(double value);
  double PreValue() const { return preValue; }

private:
  void Show();
  void Pulse(bool rising);

  eng::Color initialTextColor{1, 1, 1, 1};
  double preValue = 0;
  eng::Ref<LSService> lsService;
  eng::ScopedConnection countConnection_;
  eng::Tween loop_, pulse_, count_;
};

} // namespace game
