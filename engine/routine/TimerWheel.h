#pragma once
// The timed waits of one clock. A timer due within the next few seconds sits
// in the bucket of its wake time (a wheel of narrow buckets), so arming and
// waking one costs about the same however many wait; a later one waits in a
// heap until it comes within reach of the wheel.
//
// TakeDue hands out the timers whose wake time has come, in wake order (equal
// times in the order they were armed), except those armed in the frame asking:
// a wait always lasts until the next frame.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace eng {

struct Timer {
  double wake;
  RoutineId id;
  std::int64_t frame; // frame it was armed in: never due in that frame
};

class TimerWheel {
public:
  static constexpr double kBucketsPerSecond = 256; // a power of two: times scale exactly
  static constexpr std::int64_t kBuckets = 1024;   // four seconds ahead

  void Add(Timer timer);
  // Appends to `due` the timers due at `now` in frame `frame`; stale ones too (the caller skips them).
  void TakeDue(double now, std::int64_t frame, std::vector<Timer>& due);

private:
  // The bucket a time falls in; the cursor's for the past, huge for the far future.
  std::int64_t BucketOf(double t) const;
  std::vector<Timer>& Bucket(std::int64_t b) { return buckets_[static_cast<std::size_t>(b & (kBuckets - 1))]; }

  std::array<std::vector<Timer>, kBuckets> buckets_;
  std::int64_t cursor_ = 0; // first bucket that may hold a timer
  std::vector<Timer> far_;  // min-heap by wake time, every one past the wheel
  std::vector<Timer> kept_; // scratch: taken from a bucket but not due yet
};

} // namespace eng
