#pragma once
// The window's record of frame times: for each frame the milliseconds of
// work (events, the engine's frame, drawing and presenting it) and the
// milliseconds since the frame before was presented. Written one line a
// frame ("frame work_ms presented_ms", after a "#" header line) to a file
// when one is open, and summed up over the last second of frames for the
// overlay: the frame rate and the worst frame in it.
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>

namespace eng {

class FrameStats {
public:
  // Starts the file at `path`; false, with an error logged, when it cannot be written.
  bool Open(const std::string& path);
  void Record(double workMs, double presentedMs);

  std::int64_t frames() const { return frames_; }
  double framesPerSecond() const; // over the last second of frames; 0 before the first
  double worstMs() const;         // the longest presented frame of the last second
  std::string Summary() const;    // what the overlay shows

private:
  std::ofstream file_;
  std::int64_t frames_ = 0;
  std::deque<double> recent_; // presented ms, oldest first: the newest frames that span a second
  double recentMs_ = 0;
};

} // namespace eng
