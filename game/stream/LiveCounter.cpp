/*
 * Shows the stream's watcher count and animates each change. OnAppear takes the current count as
 * the starting value, subscribes to changes and then starts the build-up; OnDisappear drops the
 * subscription and the idle loop. The number on screen is preValue, which the counting tween moves
 * towards the newest count.
 */
#include "game/stream/LiveCounter.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/Pelno.h"
#include "game/stream/LSService.h"

namespace game {

void CounterLoop::Reflect(eng::Fields<CounterLoop>& f) {
  f("scale", &CounterLoop::scale)("duration", &CounterLoop::duration);
}

ENG_REFLECT(LiveCounter, eng::Component) {
  f("tweenAnimation", &LiveCounter::tweenAnimation)("watcherCount", &LiveCounter::watcherCount)(
      "increaseColor", &LiveCounter::increaseColor)("decreaseColor", &LiveCounter::decreaseColor);
}

void LiveCounter::Show() {
  // Counting passes through fractions, so 99.9 is shown as 99.
  if (watcherCount) watcherCount->SetText(ExtensionHelpers::AbbrivateNum(std::trunc(preValue)));
}

void LiveCounter::OnAppear() {
  lsService = Pelno::GetService<LSService>();
  if (!lsService) return;
  if (watcherCount) initialTextColor = watcherCount->color;
  LiveStreamData& data = lsService->GetLiveStreamData();
  // Taken over before subscribing, so the counter opens on the current count without a pulse.
  preValue = data.watcherCount();
  Show();
  countConnection_ = data.OnWatcherCountChanged.Subscribe([this](double v) { ChangeWatcherCount(v); });
  loop_.Kill();
  loop_ = eng::Tweens::Scale(transform(), tweenAnimation.scale, tweenAnimation.duration)
              .SetEase(eng::Ease::InOutSine)
              .SetLoops(-1, eng::LoopType::Yoyo)
              .SetAutoKill(false);
  lsService->SetLiveWatcherCount();
}

void LiveCounter::OnDisappear() {
  countConnection_ = {};
  // Restarting puts the scale back to the start of the loop; a kill alone would leave it wherever
  // the yoyo had got to.
  loop_.Restart();
  loop_.Kill();
}

void LiveCounter::Pulse(bool rising) {
  if (!watcherCount) return;
  eng::Text& text = *watcherCount;
  // A change during a pulse replaces it, and the new sequence still ends at scale 1 and the
  // initial colour.
  pulse_.Kill();
  pulse_ = eng::Tweens::NewSequence()
               .Append(eng::Tweens::Scale(text.transform(), 1.2f, 0.2f))
               .Join(eng::Tweens::ColorTo(text, rising ? increaseColor : decreaseColor, 0.1f))
               .AppendInterval(0.1f)
               .Append(eng::Tweens::Scale(text.transform(), 1, 0.2f))
               .Join(eng::Tweens::ColorTo(text, initialTextColor, 0.1f))
               .SetTarget(eng::Ref<eng::Object>(&text));
}

// Compares with the shown value, not the last target. If a count from 100 to 200 has reached 150
// when 120 arrives, the pulse uses decreaseColor and the number runs down from 150.
void LiveCounter::ChangeWatcherCount(double value) {
  if (value == preValue) return;
  Pulse(value > preValue);
  count_.Kill();
  const double from = preValue;
  count_ = eng::Tweens::Value(eng::Ref<eng::Object>(this), 0.0f, 1.0f, kCountDuration, [this, from, value](float t) {
    // The end value is assigned directly, so rounding cannot keep it from equalling the target in
    // the check above.
    preValue = t >= 1 ? value : from + (value - from) * t;
    Show();
  });
}

} // namespace game
