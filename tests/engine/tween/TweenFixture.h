#pragma once
// Shared set-up for the tween tests: a fresh engine, and float tweens whose
// every write is recorded.
#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineTest.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace tween_test {

class TweenTest : public testing_support::EngineTest {
protected:
  // A linear float tween of `value` from its current value to `end`.
  eng::Tween Float(float end, float duration, eng::Ease ease = eng::Ease::Linear) {
    return eng::Tweens::To([this] { return value; }, [this](float v) { value = v, ++writes; }, end, duration)
        .SetEase(ease);
  }
  eng::Tween FloatOf(float& field, float end, float duration) {
    float* f = &field;
    return eng::Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, end, duration).SetEase(eng::Ease::Linear);
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  void TearDown() override { eng::Time::SetTimeScale(1); }

  float value = 0;
  int writes = 0;
  std::vector<std::string> events;
};

} // namespace tween_test
