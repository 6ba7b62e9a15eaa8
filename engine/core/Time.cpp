#include "engine/core/Time.h"

namespace eng {

void Time::Advance(float unscaledDelta) {
  unscaledDelta_ = unscaledDelta < 0 ? 0 : unscaledDelta;
  delta_ = unscaledDelta_ * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta_;
  ++frameCount_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  time_ = unscaledTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
}

} // namespace eng
