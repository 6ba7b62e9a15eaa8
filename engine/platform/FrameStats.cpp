/*
 * Keeps a sliding list of the latest frame times with their running sum, from which the rate and
 * the worst frame are worked out on request, whether or not a log file is open.
 */
#include "engine/platform/FrameStats.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

bool FrameStats::Open(const std::string& path) {
  file_.open(path, std::ios::trunc);
  if (!file_) {
    Log::Error(fmt::format("Cannot write the frame stats to '{}'", path));
    return false;
  }
  file_ << "# frame work_ms presented_ms\n";
  return true;
}

void FrameStats::Record(double workMs, double presentedMs) {
  ++frames_;
  if (file_.is_open()) file_ << fmt::format("{} {:.3f} {:.3f}\n", frames_, workMs, presentedMs);
  recent_.push_back(presentedMs);
  recentMs_ += presentedMs;
  // Drops the oldest frame only while the rest still cover a second: four 400 ms frames become
  // three, 1200 ms, or 2.5 fps.
  while (recent_.size() > 1 && recentMs_ - recent_.front() >= 1000.0) {
    recentMs_ -= recent_.front();
    recent_.pop_front();
  }
}

double FrameStats::framesPerSecond() const {
  return recentMs_ > 0 ? static_cast<double>(recent_.size()) * 1000.0 / recentMs_ : 0.0;
}

double FrameStats::worstMs() const { return recent_.empty() ? 0.0 : *std::max_element(recent_.begin(), recent_.end()); }

std::string FrameStats::Summary() const {
  return fmt::format("{:.0f} fps  worst {:.1f} ms", framesPerSecond(), worstMs());
}

} // namespace eng
