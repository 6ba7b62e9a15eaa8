#include "engine/render/model/Platform.h"

#include <algorithm>
#include <cctype>
#include <string>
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

// Multisampling doubles a software-rendered frame whatever the core count
// (and more cores then only burn more processor time), while a GPU does it
// almost for free: what draws decides, never the number of cores.
int SamplesFor(bool softwareRenderer, std::string_view level) { return !softwareRenderer && level == "High" ? 4 : 0; }

std::vector<QualityLevel> DefaultLevels(bool softwareRenderer) {
  std::vector<QualityLevel> levels{{"Low", 0.5f, 0, false}, {"Medium", 0.75f, 0, true}, {"High", 1.0f, 0, true}};
  for (QualityLevel& l : levels) l.msaaSamples = SamplesFor(softwareRenderer, l.name);
#ifdef __EMSCRIPTEN__
  // A browser without a GPU rasterises WebGL on the processor, which it
  // shares with the page's compositor: the room draws at most at 0.75 of
  // the canvas (itself kept small, engine/web/WebCanvas.h), under the UI at
  // the canvas's full size.
  constexpr float kSoftwarePageScale = 0.75f;
  if (softwareRenderer)
    for (QualityLevel& l : levels) l.resolutionScale = std::min(l.resolutionScale, kSoftwarePageScale);
#endif
  return levels;
}

} // namespace

Platform::Platform(Engine&)
    : processorCount_(UsableProcessors()),
      applicationIdentifier_(STREAMER_APPLICATION_ID),
      levels_(DefaultLevels(softwareRenderer_)),
      level_(static_cast<int>(levels_.size()) - 1) {}

void Platform::SetProcessorCount(int count) { processorCount_ = std::max(count, 1); }

bool Platform::IsSoftwareRendererName(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

int Platform::DefaultSamples(std::string_view glRenderer, std::string_view level) {
  return SamplesFor(IsSoftwareRendererName(glRenderer), level);
}

void Platform::SetSoftwareRenderer(bool software) {
  softwareRenderer_ = software;
  if (!customLevels_) levels_ = DefaultLevels(softwareRenderer_);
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
  if (levels.empty()) levels = DefaultLevels(softwareRenderer_);
  for (auto& l : levels) {
    l.resolutionScale = std::clamp(l.resolutionScale, 0.25f, 1.0f);
    l.msaaSamples = l.msaaSamples >= 4 ? 4 : l.msaaSamples >= 2 ? 2 : 0;
  }
  levels_ = std::move(levels);
  level_ = std::min(level_, static_cast<int>(levels_.size()) - 1);
}

} // namespace eng
