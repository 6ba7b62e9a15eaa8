// The window loop's pacing on a fake clock: sleeps that wake late, frames of
// work, a late frame and a stall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacer.h"

namespace {

constexpr double kPeriod = 1.0 / 60;

// A loop of frames on a fake clock whose sleeps wake `overshoot` late;
// `work(i)` is frame i's work. Returns when each frame began.
std::vector<double> PaceFrames(int frames, double overshoot, double (*work)(int)) {
  double now = 0;
  eng::FramePacer pacer([&now] { return now; }, [&now, overshoot](double seconds) { now += seconds + overshoot; });
  std::vector<double> starts;
  for (int i = 0; i < frames; ++i) {
    pacer.Tick();
    starts.push_back(now);
    now += work(i);
    pacer.WaitForNextFrame(60);
  }
  return starts;
}

TEST(FramePacerTest, FramesKeepTheirRateOnAverageWhenSleepsWakeLate) {
  struct Case {
    const char* what;
    double overshoot;
  };
  for (const Case& c : {Case{"exact sleeps", 0}, Case{"1 ms late", 0.001}, Case{"4 ms late", 0.004}}) {
    const std::vector<double> starts = PaceFrames(121, c.overshoot, [](int) { return 0.005; });
    const double average = (starts.back() - starts.front()) / 120;
    EXPECT_NEAR(average, kPeriod, c.overshoot / 10 + 1e-9) << c.what;
  }
}

TEST(FramePacerTest, ALateFrameIsMadeUpWhileAStallStartsAfresh) {
  // Frame 10 takes 25 ms: the next frames start sooner until the grid is met again.
  std::vector<double> starts = PaceFrames(30, 0, [](int i) { return i == 10 ? 0.025 : 0.005; });
  EXPECT_NEAR(starts[20] - starts[0], 20 * kPeriod, 1e-9);
  // Frame 10 stalls for 200 ms: later frames come a period apart, not in a rush.
  starts = PaceFrames(30, 0, [](int i) { return i == 10 ? 0.2 : 0.005; });
  for (int i = 12; i < 30; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << "frame " << i;
}

TEST(FramePacerTest, NoTargetRateMeansNoWait) {
  const std::vector<double> starts = [] {
    double now = 0;
    eng::FramePacer pacer([&now] { return now; }, [&now](double seconds) { now += seconds; });
    std::vector<double> s;
    for (int i = 0; i < 3; ++i) {
      s.push_back(now);
      now += 0.001;
      pacer.WaitForNextFrame(0);
    }
    return s;
  }();
  EXPECT_NEAR(starts[2] - starts[0], 0.002, 1e-12);
}

} // namespace
