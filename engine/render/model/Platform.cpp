#include "engine/render/model/Platform.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include <glm/common.hpp>

namespace eng {
namespace {

// The cores this process may run on (a container or `taskset` may allow
// fewer than the machine has).
int UsableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<QualityLevel> DefaultLevels(int processors) {
  // Multisampling doubles a software-rendered frame even on many cores and
  // more than doubles it on two, so High asks for it only with many cores.
  const int highSamples = processors >= Platform::kMultisampleProcessors ? 4 : 0;
  return {{"Low", 0.5f, 0, false}, {"Medium", 0.75f, 0, true}, {"High", 1.0f, highSamples, true}};
}

} // namespace

Platform::Platform(Engine&)
    : processorCount_(UsableProcessors()),
      levels_(DefaultLevels(processorCount_)),
      level_(static_cast<int>(levels_.size()) - 1) {}

void Platform::SetProcessorCount(int count) {
  processorCount_ = std::max(count, 1);
  if (!customLevels_) levels_ = DefaultLevels(processorCount_);
}

void Platform::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = std::clamp(framesPerSecond, kMinFrameRate, kMaxFrameRate);
}

int Platform::FindQualityLevel(std::string_view name) const {
  int found = -1;
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    if (levels_[i].name != name) continue;
    if (found >= 0) return -1;
    found = static_cast<int>(i);
  }
  return found;
}

bool Platform::SetQualityLevel(int index) {
  if (index < 0 || index >= static_cast<int>(levels_.size())) return false;
  level_ = index;
  return true;
}

void Platform::SetScreenSize(glm::ivec2 pixels) { screenSize_ = glm::max(pixels, glm::ivec2(1)); }

void Platform::SetDataFolder(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  dataFolder_ = std::move(folder);
}

void Platform::SetQualityLevels(std::vector<QualityLevel> levels) {
  customLevels_ = !levels.empty();
  if (levels.empty()) levels = DefaultLevels(processorCount_);
  for (auto& l : levels) {
    l.resolutionScale = std::clamp(l.resolutionScale, 0.25f, 1.0f);
    l.msaaSamples = l.msaaSamples >= 4 ? 4 : l.msaaSamples >= 2 ? 2 : 0;
  }
  levels_ = std::move(levels);
  level_ = std::min(level_, static_cast<int>(levels_.size()) - 1);
}

} // namespace eng
