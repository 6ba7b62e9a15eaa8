#include "engine/routine/TimerWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {
bool Earlier(const Timer& a, const Timer& b) { return a.wake < b.wake; }
bool Later(const Timer& a, const Timer& b) { return a.wake > b.wake; }
} // namespace

std::int64_t TimerWheel::BucketOf(double t) const {
  const double b = t * kBucketsPerSecond;
  if (!(b >= static_cast<double>(cursor_))) return cursor_;
  // Not negative here, so truncating is rounding down.
  return b < 1e18 ? static_cast<std::int64_t>(b) : std::int64_t{1'000'000'000'000'000'000};
}

void TimerWheel::Add(Timer timer) {
  if (std::isnan(timer.wake)) timer.wake = std::numeric_limits<double>::infinity(); // never due
  const std::int64_t b = BucketOf(timer.wake);
  if (b < cursor_ + kBuckets) {
    Bucket(b).push_back(timer);
    return;
  }
  far_.push_back(timer);
  std::push_heap(far_.begin(), far_.end(), Later);
}

void TimerWheel::TakeDue(double now, std::int64_t frame, std::vector<Timer>& due) {
  const std::int64_t nowBucket = BucketOf(now);
  const std::int64_t last = std::min(nowBucket, cursor_ + kBuckets - 1); // every bucket once at most
  kept_.clear();
  for (std::int64_t b = cursor_; b <= last; ++b) {
    std::vector<Timer>& bucket = Bucket(b);
    if (bucket.empty()) continue;
    // Timers mostly arrive in wake order already: sorting is the exception.
    if (!std::is_sorted(bucket.begin(), bucket.end(), Earlier)) std::stable_sort(bucket.begin(), bucket.end(), Earlier);
    for (const Timer& t : bucket) (t.wake <= now && t.frame < frame ? due : kept_).push_back(t);
    bucket.clear();
  }
  // Past the wheel's reach only when one frame jumped seconds ahead.
  while (!far_.empty() && far_.front().wake <= now) {
    std::pop_heap(far_.begin(), far_.end(), Later);
    (far_.back().frame < frame ? due : kept_).push_back(far_.back());
    far_.pop_back();
  }
  cursor_ = nowBucket;
  for (const Timer& t : kept_) Add(t);
  while (!far_.empty() && BucketOf(far_.front().wake) < cursor_ + kBuckets) {
    std::pop_heap(far_.begin(), far_.end(), Later);
    const Timer t = far_.back();
    far_.pop_back();
    Add(t);
  }
}

} // namespace eng
